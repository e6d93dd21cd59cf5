// The player's data folder (/data) kept in IndexedDB, owned by one tab at a time.
// Relies on IndexedDB, the Web Locks API and a BroadcastChannel; the page hands it the
// emscripten FS once the runtime has one.
"use strict";

// Each write-back is one IndexedDB transaction holding every changed file, so a save is
// whole or not at all. The database keeps the layout earlier builds wrote (database "/data",
// store "FILE_DATA", entries {timestamp, mode, contents} under the file's path), so a
// player's saved progress loads as it was.
window.AeroluneStore = (function () {
  const DB_NAME = "/data";
  const DB_VERSION = 21;
  const STORE = "FILE_DATA";
  const FOLDER = "/data";
  const LOCK = "aerolune-store";
  const RETRY_MS = 15000;

  // What the folder holds that is not progress: the log grows every session and a journal
  // is only ever mid-commit.
  const kept = (name) => name !== "aerolune.log" && !name.endsWith("-journal");

  function describe(e) {
    if (!e) return "unknown error";
    if (e.name && e.message) return e.name + ": " + e.message;
    if (e.name) return e.name;
    return String(e.message || e);
  }

  const store = {
    // "loading", "kept" (IndexedDB), or "memory" (nothing outlives the page).
    mode: "loading",
    db: null,
    fs: null,
    owned: false,  // only the tab that holds the lock writes
    busy: false,
    again: false,
    failing: null,  // the last write-back's error while it keeps failing
    retryTimer: 0,
    waiters: [],
    notify: () => {},  // (kind, key, values): the page text it shows; kind "" clears
    report: (line) => console.error("Aerolune: " + line),

    openDatabase() {
      return new Promise((resolve, reject) => {
        let request;
        try {
          if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("this browser has no IndexedDB");
          request = indexedDB.open(DB_NAME, DB_VERSION);
        } catch (e) {
          reject(e);
          return;
        }
        request.onupgradeneeded = () => {
          const db = request.result;
          const files = db.objectStoreNames.contains(STORE)
            ? request.transaction.objectStore(STORE) : db.createObjectStore(STORE);
          if (!files.indexNames.contains("timestamp")) files.createIndex("timestamp", "timestamp", { unique: false });
        };
        request.onsuccess = () => {
          const db = request.result;
          // Another page upgrading or deleting the database: let it, and open again at the next save.
          db.onversionchange = () => { db.close(); if (this.db === db) this.db = null; };
          db.onclose = () => { if (this.db === db) this.db = null; };
          resolve(db);
        };
        request.onerror = (e) => { e.preventDefault(); reject(request.error); };
        request.onblocked = () => reject(new Error("another copy of the game holds the database open at an older version"));
      });
    },

    // Reads every kept file into /data. Resolves once the folder is ready, in either mode.
    async load(fs) {
      this.fs = fs;
      try {
        fs.mkdir(FOLDER);
      } catch (e) { /* already there */ }
      try {
        this.db = await this.openDatabase();
        const entries = await new Promise((resolve, reject) => {
          const t = this.db.transaction([STORE], "readonly");
          const all = [];
          const cursor = t.objectStore(STORE).openCursor();
          cursor.onsuccess = () => {
            const c = cursor.result;
            if (!c) return;
            all.push([String(c.primaryKey), c.value]);
            c.continue();
          };
          t.oncomplete = () => resolve(all);
          t.onabort = t.onerror = (e) => { if (e && e.preventDefault) e.preventDefault(); reject(t.error); };
        });
        for (const [path, entry] of entries) {
          const name = path.slice(FOLDER.length + 1);
          if (!path.startsWith(FOLDER + "/") || name.includes("/") || !kept(name) || !entry || !entry.contents) continue;
          fs.writeFile(path, entry.contents, { canOwn: true });
          const time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Date.now();
          fs.utime(path, time, time);
        }
        this.mode = "kept";
      } catch (e) {
        this.mode = "memory";
        this.db = null;
        const none = typeof indexedDB === "undefined" || !indexedDB;
        const why = none
          ? "this browser gives the page no storage (a private window?)"
          : "the browser's storage cannot be opened (" + describe(e) + ")";
        this.report("progress will not be kept: " + why);
        if (none) this.notify("memory", "page.notKeptNoStorage");
        else this.notify("memory", "page.notKeptCannotOpen", { why: describe(e) });
      }
    },

    // Writes the changed files back now; a call during a pass runs one more pass after it.
    flush() {
      if (this.mode !== "kept" || !this.fs || !this.owned) return;
      if (this.busy) { this.again = true; return; }
      this.busy = true;
      this.again = false;
      this.pass().then(
        () => this.done(null),
        (e) => this.done(e || new Error("the write-back failed")));
    },

    // Every kept file, whole: the folder is a few kilobytes, and a change lands in it within
    // the same millisecond as the one before often enough that times cannot tell them apart.
    keptFiles() {
      const out = [];
      for (const name of this.fs.readdir(FOLDER)) {
        if (name === "." || name === ".." || !kept(name)) continue;
        const path = FOLDER + "/" + name;
        const stat = this.fs.stat(path);
        if (!this.fs.isFile(stat.mode)) continue;
        out.push({ path, stat });
      }
      return out;
    },

    async pass() {
      const files = this.keptFiles();
      if (!files.length) return;
      if (!this.db) this.db = await this.openDatabase();
      await new Promise((resolve, reject) => {
        let t;
        try {
          t = this.db.transaction([STORE], "readwrite");
        } catch (e) {
          this.db = null;  // closed under us: open again next time
          reject(e);
          return;
        }
        const files_ = t.objectStore(STORE);
        for (const { path, stat } of files) {
          const contents = this.fs.readFile(path);  // a copy, so later writes cannot change it mid-save
          files_.put({ timestamp: stat.mtime, mode: stat.mode, contents }, path);
        }
        t.oncomplete = () => resolve();
        // A full quota aborts the transaction at commit without a failed request: the abort
        // is the one event every failure ends in.
        t.onerror = (e) => e.preventDefault();
        t.onabort = () => reject(t.error || new Error("the save was cancelled"));
      });
    },

    done(error) {
      this.busy = false;
      if (error) {
        const first = !this.failing;
        this.failing = error;
        if (first) {
          const full = error.name === "QuotaExceededError";
          this.report("progress could not be saved: " + describe(error));
          if (full) this.notify("failing", "page.saveFailedFull");
          else this.notify("failing", "page.saveFailed", { why: describe(error) });
        }
        clearTimeout(this.retryTimer);
        this.retryTimer = setTimeout(() => this.flush(), RETRY_MS);
      } else if (this.failing) {
        this.failing = null;
        clearTimeout(this.retryTimer);
        console.info("Aerolune: progress is saved again");
        this.notify("");
      }
      if (this.again && this.owned) { this.flush(); return; }
      this.again = false;
      for (const w of this.waiters.splice(0)) w(!this.failing);
    },

    // Resolves (true when everything is in) once no write-back is under way.
    saved() {
      if (!this.busy) return Promise.resolve(!this.failing);
      return new Promise((resolve) => this.waiters.push(resolve));
    },
  };

  // A page going away or out of sight is the last chance for a save that keeps failing.
  const lastChance = () => { if (store.failing) store.flush(); };
  window.addEventListener("pagehide", lastChance);
  document.addEventListener("visibilitychange", () => { if (document.hidden) lastChance(); });

  // --- one owner at a time --------------------------------------------------------------
  // The tab that holds the lock owns the store until it closes (a crashed tab's lock goes
  // with it) or hands it over. Another tab asks over the channel; the owner saves, stops and
  // lets go, and the asking tab loads only after that, so neither copy overwrites the other.
  const owner = {
    release: null,
    channel: typeof BroadcastChannel === "function" ? new BroadcastChannel(LOCK) : null,
    onHandOver: async () => {},  // the page's: stop the game and save

    hold(lock) {
      if (!lock) return null;
      return new Promise((release) => { this.release = release; });
    },

    // Resolves true when this tab owns the store, false when another tab has it. A reload's
    // page can ask before the page it replaces has let go, so a held lock is asked for again
    // for a moment before it counts as another tab's.
    async tryTake() {
      if (!navigator.locks) {
        console.warn("Aerolune: this browser cannot tell whether the game is open in another tab");
        return true;
      }
      const once = () => new Promise((resolve) => {
        navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
          resolve(!!lock);
          return this.hold(lock);
        });
      });
      for (let i = 0; i < 10; i++) {
        if (await once()) return true;
        await new Promise((r) => setTimeout(r, 200));
      }
      return false;
    },

    // Asks the owning tab to let go and resolves once this tab has the store.
    takeOver() {
      return new Promise((resolve) => {
        navigator.locks.request(LOCK, (lock) => {
          resolve();
          return this.hold(lock);
        });
        if (this.channel) this.channel.postMessage({ type: "hand-over" });
      });
    },

    listen() {
      if (!this.channel) return;
      this.channel.onmessage = async (e) => {
        if (!e.data || e.data.type !== "hand-over" || !this.release) return;
        await this.onHandOver();
        await store.saved();
        store.owned = false;
        const release = this.release;
        this.release = null;
        release();
      };
    },
  };
  owner.listen();

  return { store, owner, describe };
})();

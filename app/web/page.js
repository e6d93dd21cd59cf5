// The page around the game: options from the address, the loading bar, the start overlay
// that unlocks sound, the IndexedDB store for the data folder, the back key, and
// window.aerolune for tests and bug reports.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);

  // The page's own texts, shown before the game and its string tables load: the same
  // texts as content/Strings (a test holds them to it), chosen by the game's rule.
  const pageTexts = {
    "zh-Hans": {"page.loading": "加载中…", "page.tapToStart": "点击开始",
                "page.cannotStart": "游戏无法启动", "page.stopped": "游戏已停止："},
    "en": {"page.loading": "Loading…", "page.tapToStart": "Tap to start",
           "page.cannotStart": "Aerolune cannot start", "page.stopped": "The game stopped: "},
  };
  // ?setting=ui.language=en wins; then the first of the browser's languages that is Chinese
  // (any region) or English; a list with neither gives English, none at all the game's own.
  function pageLanguage(search, preferred) {
    for (const [name, value] of new URLSearchParams(search))
      if (name === "setting" && value.startsWith("ui.language=") && pageTexts[value.slice(12)])
        return value.slice(12);
    for (const locale of preferred) {
      const base = locale.toLowerCase().split(/[-_]/)[0];
      if (base === "zh") return "zh-Hans";
      if (base === "en") return "en";
    }
    return preferred.length ? "en" : "zh-Hans";
  }
  const language = pageLanguage(location.search, navigator.languages || []);
  const say = (key) => pageTexts[language][key];
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll("[data-text]"))
    element.textContent = say(element.dataset.text);

  function fail(message) {
    $("loading").hidden = true;
    $("start").hidden = true;
    $("error").style.display = "flex";
    $("error-text").textContent = message;
    console.error("Aerolune: " + message);
  }

  // The address's parameters become the command line: ?seed=3&setting=a=b&autopilot reads as
  // --seed 3 --setting a=b --autopilot, and the game checks them as it checks its own flags.
  // What names a file or a window on the host has no meaning here and is refused.
  const refused = ["headless", "data-dir", "input", "screenshot-at", "summary", "window", "record", "help"];
  function argumentsFromAddress(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (!/^[a-z][a-z0-9-]*$/.test(name)) throw new Error("'" + name + "' is not an option name");
      if (refused.includes(name)) throw new Error("--" + name + " is not available in the browser");
      args.push("--" + name);
      if (value !== "") args.push(value);
    }
    return args;
  }

  let args;
  try {
    args = argumentsFromAddress(location.search);
  } catch (e) {
    fail(e.message);
    return;
  }
  // The window is the browser's: the game opens at the page's size and follows it.
  args.push("--window", Math.max(16, innerWidth) + "x" + Math.max(16, innerHeight));

  // IndexedDB behind /data, loaded before the game starts. Writes go back one pass at a
  // time; one asked for during a pass runs right after it. saved() resolves once all are in.
  const storage = {
    available: false,
    busy: false,
    again: false,
    waiters: [],
    flush() {
      if (!this.available) return;
      if (this.busy) { this.again = true; return; }
      this.busy = true;
      FS.syncfs(false, (err) => {
        if (err) console.error("Aerolune: the save to IndexedDB failed: " + err);
        this.busy = false;
        if (this.again) { this.again = false; this.flush(); return; }
        for (const w of this.waiters.splice(0)) w();
      });
    },
    saved() {
      if (!this.busy) return Promise.resolve();
      return new Promise((resolve) => this.waiters.push(resolve));
    },
  };

  let started = false;
  const Module = {
    canvas: $("canvas"),
    arguments: args,
    aeroluneStorage: storage,
    aeroluneFail: fail,
    aeroluneEnded() { window.aerolune.ended = true; },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) $("fill").style.width = Math.round((100 * m[1]) / m[2]) + "%";
      if (text) $("status").textContent = say("page.loading");
    },
    preRun: [() => {
      FS.mkdir("/data");
      try {
        FS.mount(IDBFS, {}, "/data");
      } catch (e) {
        return;
      }
      addRunDependency("aerolune-store");
      FS.syncfs(true, (err) => {
        storage.available = !err;
        if (err) console.warn("Aerolune: IndexedDB cannot be opened: " + err);
        removeRunDependency("aerolune-store");
      });
    }],
    onRuntimeInitialized() {
      $("fill").style.width = "100%";
      $("loading").hidden = true;
      $("start").hidden = false;
      started = true;
      Module.callMain(args);
    },
    onAbort: (what) => fail(say("page.stopped") + what),
  };
  window.Module = Module;
  window.addEventListener("error", (e) => { if (!started) fail(String(e.message)); });

  // The first tap (or key) anywhere unlocks sound and takes the overlay away; the same tap
  // goes on to the game.
  function unlock() {
    if (!started) return;
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== "running") context.resume();
    $("start").hidden = true;
    for (const type of ["pointerdown", "touchstart", "keydown"])
      window.removeEventListener(type, unlock, true);
  }
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, unlock, true);

  // The browser's back button is the game's back key (Escape), as on a phone.
  history.pushState({aerolune: true}, "");
  window.addEventListener("popstate", () => {
    history.pushState({aerolune: true}, "");
    if (started) Module._aerolune_back_key();
  });

  window.aerolune = {
    ended: false,
    // The same object --summary writes.
    summary() {
      return started ? JSON.parse(Module.UTF8ToString(Module._aerolune_summary())) : null;
    },
    // The active UI element whose path ends with `path`, in CSS pixels of the page, or null.
    element(path) {
      if (!started) return null;
      const ptr = Module.allocateUTF8(path);
      const r = JSON.parse(Module.UTF8ToString(Module._aerolune_element(ptr)));
      Module._free(ptr);
      if (!r) return null;
      const canvas = $("canvas");
      const k = canvas.clientWidth / canvas.width;
      return {x: r.x * k, y: r.y * k, width: r.width * k, height: r.height * k};
    },
    saved: () => storage.saved(),
    audioState: () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"),
  };
})();

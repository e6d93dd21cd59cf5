#!/usr/bin/env node
// The browser build in a real browser: Debian's chromium (SwiftShader WebGL2), driven by
// playwright-core, against build/web served on loopback.
//  - phones held upright (390x844, touch, device scale 3) and sideways: the page loads with no
//    console error, the first tap unlocks sound and starts a run, holding lifts, a crash reaches
//    "Game Over", a tap returns to "Main Menu"; screenshots are checked for content and kept;
//  - progress survives a reload (IndexedDB), also a write made just before it;
//  - a customize purchase with seeded gems, and the back key on the customize screen;
//  - remote configuration from a loopback HTTPS server whose test CA that browser profile
//    trusts, and the fallback when it is down;
//  - a bad address option shows a visible error;
//  - scripts/play --web serves the page and prints its address.
// Exits 77 (skipped) naming what is missing where chromium, playwright-core (npm, cached in
// ~/.cache/aerolune) or the web build cannot be had.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import https from "node:https";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const SKIP = 77;
const PLAYWRIGHT_MAJOR = "1";
const BODY_CARGO = "a5be2ffaa8ce18e6e9447be22e22225a";  // the dearest body, 200 gems
const BODY_CLASSIC = "19af05cca00ef8a418008115108bb07b";

class Skip extends Error {}

function log(message) {
  console.log(`[web test] ${message}`);
}

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const cacheRoot = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache"), "aerolune");
const webDir = path.resolve(option("--web-dir", "build/web"));
const shotsDir = path.resolve(option("--screenshots", path.join(os.tmpdir(), "aerolune-web-shots")));
const chromiumPath = option("--chromium", process.env.AEROLUNE_CHROMIUM || "/usr/bin/chromium");

// --- what the test needs ---------------------------------------------------------------

function playwright() {
  const folder = path.join(cacheRoot, `playwright-core-${PLAYWRIGHT_MAJOR}`);
  const main = path.join(folder, "node_modules", "playwright-core");
  if (!fs.existsSync(main)) {
    log(`installing playwright-core@${PLAYWRIGHT_MAJOR} from npm into ${folder}`);
    fs.mkdirSync(folder, { recursive: true });
    const npm = spawnSync("npm", ["install", "--prefix", folder, "--no-audit", "--no-fund",
      "--no-save", `playwright-core@${PLAYWRIGHT_MAJOR}`], { encoding: "utf8" });
    if (npm.status !== 0)
      throw new Skip(`playwright-core could not be installed from npm:\n${npm.stderr || npm.error}`);
  }
  return createRequire(path.join(folder, "package.json"))("playwright-core");
}

function requireBuild() {
  for (const f of ["aerolune.html", "aerolune.js", "aerolune.wasm", "aerolune.data", "page.js"])
    if (!fs.existsSync(path.join(webDir, f)))
      throw new Skip(`${path.join(webDir, f)} is missing: build the web preset (scripts/setup --web)`);
  if (!fs.existsSync(chromiumPath)) throw new Skip(`no chromium at ${chromiumPath} (Debian package chromium)`);
}

// --- servers on loopback ---------------------------------------------------------------

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".data": "application/octet-stream", ".sqlite3": "application/octet-stream" };

function listen(server) {
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server.address().port)));
}

// build/web, plus /seed/ files a case puts into the page's store.
async function startPageServer(seedDir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    const base = url.pathname.startsWith("/seed/") ? seedDir : webDir;
    const rel = url.pathname.replace(/^\/seed\//, "/");
    const file = path.join(base, path.normalize(decodeURIComponent(rel)));
    if (!file.startsWith(base)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
      res.end(body);
    });
  });
  return { server, port: await listen(server) };
}

// A test CA, a certificate for localhost signed by it, and an NSS database that trusts the CA:
// chromium reads $HOME/.pki/nssdb, so the browser runs with HOME in this folder.
function makeTrust(folder) {
  if (spawnSync("certutil", ["-H"]).error) return null;
  const run = (cmd, args) => execFileSync(cmd, args, { cwd: folder, stdio: "pipe" });
  run("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
    "/CN=Aerolune test CA", "-keyout", "ca.key", "-out", "ca.pem",
    "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"]);
  run("openssl", ["req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=localhost",
    "-keyout", "server.key", "-out", "server.csr"]);
  fs.writeFileSync(path.join(folder, "server.ext"),
    "subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
  run("openssl", ["x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
    "-CAcreateserial", "-days", "2", "-out", "server.pem", "-extfile", "server.ext"]);
  const nss = path.join(folder, "home", ".pki", "nssdb");
  fs.mkdirSync(nss, { recursive: true });
  run("certutil", ["-d", `sql:${nss}`, "-N", "--empty-password"]);
  run("certutil", ["-d", `sql:${nss}`, "-A", "-n", "aerolune-test-ca", "-t", "C,,", "-i", "ca.pem"]);
  return { home: path.join(folder, "home"), key: fs.readFileSync(path.join(folder, "server.key")),
    cert: fs.readFileSync(path.join(folder, "server.pem")) };
}

// The configuration server: answers GET /aerolune/config as Parse Server does, with CORS.
async function startConfigServer(trust, params, seen) {
  const server = https.createServer({ key: trust.key, cert: trust.cert }, (req, res) => {
    const cors = { "Access-Control-Allow-Origin": "*",
      "Access-Control-Allow-Headers": "X-Parse-Application-Id" };
    if (req.method === "OPTIONS") { res.writeHead(204, cors).end(); return; }
    seen.push({ url: req.url, appId: req.headers["x-parse-application-id"] });
    if (req.url !== "/aerolune/config") { res.writeHead(404, cors).end(); return; }
    res.writeHead(200, { ...cors, "Content-Type": "application/json" });
    res.end(JSON.stringify({ params }));
  });
  return { server, port: await listen(server) };
}

// --- driving a page --------------------------------------------------------------------

const PHONE = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };

class Game {
  constructor(page, base) {
    this.page = page;
    this.base = base;
    this.errors = [];
    page.on("console", (m) => { if (m.type() === "error") this.errors.push(m.text()); });
    page.on("pageerror", (e) => this.errors.push(String(e)));
  }

  async open(query = "") {
    await this.page.goto(`${this.base}/aerolune.html${query}`);
    this.cdp = this.cdp || await this.page.context().newCDPSession(this.page);
  }

  summary() {
    return this.page.evaluate(() => window.aerolune && window.aerolune.summary());
  }

  async waitFor(what, test, seconds = 120) {
    const until = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < until) {
      last = await this.summary();
      if (last && test(last)) return last;
      await this.page.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${what}; last summary: ${JSON.stringify(last)}`);
  }

  // Frames pass slowly under a software renderer; waits count frames, not wall time.
  async frames(n) {
    const from = (await this.summary()).frames;
    return this.waitFor(`${n} frames`, (s) => s.frames >= from + n);
  }

  async touch(type, x, y) {
    await this.cdp.send("Input.dispatchTouchEvent",
      { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  }

  async tapAt(x, y) {
    await this.touch("touchStart", x, y);
    await this.frames(2);
    await this.touch("touchEnd", x, y);
    await this.frames(2);
  }

  centre() {
    const v = this.page.viewportSize();
    return [v.width / 2, v.height / 2];
  }

  async tap(elementPath) {
    const r = await this.page.evaluate((p) => window.aerolune.element(p), elementPath);
    if (!r) throw new Error(`no element at '${elementPath}'`);
    await this.tapAt(r.x + r.width / 2, r.y + r.height / 2);
  }

  // A screenshot that is kept for looking at, after a check that it shows something: a
  // blank or single-colour canvas has almost no spread of colours.
  async shot(name) {
    const file = path.join(shotsDir, `${name}.png`);
    // On a loaded machine a capture can land before the browser has composited the canvas's
    // latest frame and read it as one colour; a game that really draws nothing stays blank
    // however many frames later it is taken again.
    let spread = 0;
    for (let attempt = 0; attempt < 3 && spread < 12; ++attempt) {
      if (attempt > 0) await this.frames(5);
      spread = await this.spreadOf(await this.page.screenshot({ path: file }));
    }
    if (spread < 12) throw new Error(`${name}.png looks blank (${spread} colours)`);
    log(`screenshot ${file} (${spread} colour groups)`);
  }

  // How many distinct coarse colours a 64 x 64 copy of the picture has.
  async spreadOf(png) {
    return this.page.evaluate(async (data) => {
      const img = new Image();
      img.src = "data:image/png;base64," + data;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = 64; c.height = 64;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0, 64, 64);
      const px = g.getImageData(0, 0, 64, 64).data;
      const colours = new Set();
      for (let i = 0; i < px.length; i += 4) colours.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | (px[i + 2] >> 4));
      return colours.size;
    }, png.toString("base64"));
  }

  noErrors() {
    if (this.errors.length) throw new Error(`console errors:\n  ${this.errors.join("\n  ")}`);
  }

  // The console errors that match, taken out of the list; the rest must still be none.
  expectErrors(pattern) {
    const matched = this.errors.filter((e) => pattern.test(e));
    this.errors = this.errors.filter((e) => !pattern.test(e));
    return matched;
  }

  visible(selector) {
    return this.page.isVisible(selector);
  }
}

async function withGame(browser, base, contextOptions, body) {
  const context = await browser.newContext(contextOptions);
  try {
    const game = new Game(await context.newPage(), base);
    await body(game, context);
  } finally {
    await context.close();
  }
}

// --- cases ----------------------------------------------------------------------------

async function phoneRun(browser, base, name, viewport, backKey) {
  await withGame(browser, base, { ...PHONE, viewport }, async (game) => {
    // A fixed frame time: a software renderer draws few frames a second, and the run must
    // play the same however slowly they come.
    await game.open("?seed=3&dt=0.05");
    await game.waitFor("the main menu", (s) => s.screen === "Main Menu" && s.frames > 3);
    if (!(await game.page.isVisible("#start"))) throw new Error("the start overlay is not shown");
    await game.shot(`${name}-menu`);

    const [x, y] = game.centre();
    await game.tapAt(x, y);
    await game.waitFor("a run", (s) => s.playing && s.player);
    const state = await game.page.evaluate(() => window.aerolune.audioState());
    if (state !== "running") throw new Error(`sound is ${state} after the first tap`);
    if (await game.page.isVisible("#start")) throw new Error("the start overlay stayed after the tap");
    if (backKey) {
      // The browser's back button is the phone's back key: it pauses the run.
      await game.page.goBack();
      await game.waitFor("the pause screen", (s) => s.screen === "Pause");
      await game.tap("Pause/Resume");
      await game.waitFor("the run again", (s) => s.screen === "Game Screen" && s.playing);
    }
    // Held: the helicopter climbs.
    await game.touch("touchStart", x, y);
    const started = await game.frames(1);
    const held = await game.frames(15);
    if (!(held.player.y > started.player.y))
      throw new Error(`holding did not lift: y ${started.player.y} -> ${held.player.y}`);
    await game.shot(`${name}-run`);
    await game.touch("touchEnd", x, y);

    await game.waitFor("Game Over", (s) => s.screen === "Game Over", 300);
    // The crash asked the phone for a buzz.
    if (!(await game.page.evaluate(() => window.aerolune.vibrations)))
      throw new Error("no vibration for the crash");
    await game.frames(10);
    await game.shot(`${name}-gameover`);
    // The game-over screen waits a moment before a tap counts.
    await game.frames(30);
    await game.tapAt(x, y);
    await game.waitFor("the main menu again", (s) => s.screen === "Main Menu");
    game.noErrors();
  });
}

// The browser's languages choose the game's and the page's texts from the first frame.
async function languageFromBrowser(browser, base) {
  const cases = [
    ["zh-CN", "zh-Hans", "点击开始"], ["zh-TW", "zh-Hans", "点击开始"],
    ["en-GB", "en", "Tap to start"], ["fr-FR", "en", "Tap to start"],
  ];
  for (const [locale, language, overlay] of cases) {
    await withGame(browser, base, { locale, viewport: { width: 844, height: 390 } }, async (game) => {
      await game.open("?seed=3&dt=0.05");
      const s = await game.waitFor("the main menu", (s) => s.screen === "Main Menu" && s.frames > 3);
      if (s.language !== language) throw new Error(`${locale}: the game shows ${s.language}`);
      const shown = await game.page.textContent("#start [data-text]");
      if (shown !== overlay) throw new Error(`${locale}: the start overlay reads ${shown}`);
      if (locale === "en-GB") await game.shot("menu-english");
      game.noErrors();
    });
  }
}

async function progressSurvivesReload(browser, base) {
  await withGame(browser, base, { ...PHONE, viewport: { width: 390, height: 844 } }, async (game) => {
    // The autopilot plays runs on its own; the best score is saved as it rises.
    await game.open("?seed=4&dt=0.05&autopilot");
    await game.waitFor("a run", (s) => s.frames > 3);
    if (await game.visible("#start")) throw new Error("the autopilot plays, but the start hint shows");
    const scored = await game.waitFor("a best score", (s) => s.highscore >= 2, 300);
    if (!(scored.autopilot && scored.autopilot.runs >= 1))
      throw new Error(`no autopilot in the summary: ${JSON.stringify(scored.autopilot)}`);
    // No waiting for the store: the write the summary reported must already be on its way.
    await game.open("?seed=4");
    const again = await game.waitFor("the main menu after the reload", (s) => s.screen === "Main Menu");
    if (again.highscore < scored.highscore)
      throw new Error(`highscore ${scored.highscore} became ${again.highscore} after the reload`);
    game.noErrors();
  });
}

// Two tabs of one browser: the second waits for the first to hand the store over, and every
// write of both is kept (the first tab's best score, the second's mute), where each used to
// write its own whole copy over the other's.
async function twoTabs(browser, base) {
  const context = await browser.newContext({ ...PHONE, viewport: { width: 390, height: 844 } });
  try {
    const a = new Game(await context.newPage(), base);
    await a.open("?seed=4&dt=0.05&autopilot");
    const played = await a.waitFor("a best score in the first tab", (s) => s.highscore >= 2, 300);

    const b = new Game(await context.newPage(), base);
    await b.open("?seed=6&dt=0.05");
    await b.page.waitForSelector("#elsewhere", { state: "visible", timeout: 120000 });
    if (await b.summary()) throw new Error("the second tab started a game while the first owns the store");
    const still = await a.frames(3);
    if (still.screen === undefined) throw new Error("the first tab stopped before it was asked");

    await b.page.click("#play-here");
    await a.page.waitForSelector("#handed", { state: "visible", timeout: 120000 });
    const last = await a.summary();
    if (!(await a.page.evaluate(() => window.aerolune.ended))) throw new Error("the first tab did not stop");
    const taken = await b.waitFor("the main menu in the second tab", (s) => s.screen === "Main Menu" && s.frames > 3);
    if (taken.highscore < last.highscore || taken.highscore < played.highscore)
      throw new Error(`the second tab has best score ${taken.highscore}, the first reached ${last.highscore}`);
    const frames = (await a.summary()).frames;

    // A write of the second tab's own: sound off.
    await b.tap("Main Menu/Buttons/Settings");
    if (!(await b.page.evaluate(() => window.aerolune.saved())))
      throw new Error("the second tab's write did not reach the store");
    await b.page.reload();
    const kept = await b.waitFor("the main menu after the reload", (s) => s.screen === "Main Menu");
    if (kept.highscore < last.highscore) throw new Error(`best score ${last.highscore} became ${kept.highscore}`);
    if (kept.muted !== true) throw new Error(`the second tab's mute was lost: ${JSON.stringify(kept)}`);
    if ((await a.summary()).frames !== frames) throw new Error("the first tab went on playing after the hand-over");
    a.noErrors();
    b.noErrors();
  } finally {
    await context.close();
  }
}

// A browser that gives the page no IndexedDB: the game starts on defaults and says once, on
// the page, that progress will not be kept.
async function noIndexedDb(browser, base) {
  await withGame(browser, base, { viewport: { width: 390, height: 844 } }, async (game, context) => {
    await context.addInitScript(() => Object.defineProperty(window, "indexedDB", { value: undefined }));
    await game.open("?seed=3");
    const s = await game.waitFor("the main menu", (x) => x.screen === "Main Menu" && x.frames > 3);
    if (s.gems !== 20) throw new Error(`not on defaults: ${s.gems} gems`);
    const text = await game.page.textContent("#notice");
    if (!(await game.visible("#notice")) || !/will not be kept/.test(text))
      throw new Error(`the page said: ${JSON.stringify(text)}`);
    await game.frames(10);
    const said = game.expectErrors(/progress will not be kept/);
    if (said.length !== 1) throw new Error(`said ${said.length} times: ${said.join(" | ")}`);
    game.noErrors();
  });
}

// A full storage quota: the write-back that fails says so (one line and a notice), the store
// never stays busy, and once there is room again the retry saves. The quota is filled the way
// Chromium reports one that is (each write's transaction aborts at commit with
// QuotaExceededError): its DevTools quota override does not reach IndexedDB in this build.
async function quotaFull(browser, base) {
  await withGame(browser, base, { viewport: { width: 390, height: 844 } }, async (game, context) => {
    await context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const request = put.apply(this, args);
        if (window.aeroluneTestQuotaFull) {
          const t = this.transaction;
          Object.defineProperty(t, "error",
            { get: () => new DOMException("The quota has been exceeded.", "QuotaExceededError") });
          queueMicrotask(() => { try { t.abort(); } catch (e) { /* already over */ } });
        }
        return request;
      };
    });
    await game.open("?seed=3");
    await game.waitFor("the main menu", (x) => x.screen === "Main Menu" && x.frames > 3);
    await game.page.evaluate(() => window.aerolune.saved());
    await game.page.evaluate(() => { window.aeroluneTestQuotaFull = true; });
    await game.tap("Main Menu/Buttons/Settings");
    const ok = await game.page.evaluate(() => Promise.race([window.aerolune.saved(),
      new Promise((r) => setTimeout(() => r("stuck"), 20000))]));
    if (ok !== false) throw new Error(`a write over the quota gave ${ok}`);
    const told = await game.page.textContent("#notice");
    if (!(await game.visible("#notice")) || !/could not be saved.*full/.test(told))
      throw new Error(`no notice of the full storage: ${JSON.stringify(told)}`);
    // A second write while failing: still answered, still one line.
    await game.tap("Main Menu/Buttons/Settings");
    await game.tap("Main Menu/Buttons/Settings");
    const again = await game.page.evaluate(() => Promise.race([window.aerolune.saved(),
      new Promise((r) => setTimeout(() => r("stuck"), 20000))]));
    if (again === "stuck") throw new Error("the store stayed busy after a failed save");
    const lines = game.expectErrors(/progress could not be saved/);
    if (lines.length !== 1) throw new Error(`${lines.length} error lines: ${lines.join(" | ")}`);

    await game.page.evaluate(() => { window.aeroluneTestQuotaFull = false; });
    await game.page.waitForFunction(() => !window.aerolune.saveFailing(), null, { timeout: 60000 });
    const muted = (await game.summary()).muted;
    await game.page.reload();
    const kept = await game.waitFor("the main menu after the reload", (x) => x.screen === "Main Menu");
    if (kept.muted !== muted) throw new Error(`mute ${muted} was saved as ${kept.muted}`);
    game.noErrors();
  });
}

// The back button on the main menu leaves the page, as a phone app closes from its home.
async function backLeaves(browser, base) {
  await withGame(browser, base, { viewport: { width: 390, height: 844 } }, async (game) => {
    await game.page.goto("data:text/html,<p>before</p>");
    await game.open("?seed=3");
    await game.waitFor("the main menu", (x) => x.screen === "Main Menu" && x.frames > 3);
    await game.page.goBack();
    await game.page.waitForURL(/^data:/, { timeout: 30000 });
  });
}

// The manifest and the worker make the page an installable app, and after the first visit it
// starts and plays with no network at all.
// A profile of its own on disk: Chromium never offers to install from an incognito context,
// which every other case uses.
async function installableOffline(chromium, launch, base) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "aerolune-profile-"));
  const context = await chromium.launchPersistentContext(profile,
    { ...launch, ...PHONE, viewport: { width: 390, height: 844 } });
  try {
    const game = new Game(context.pages()[0] || await context.newPage(), base);
    await game.open("?seed=3");
    await game.waitFor("the main menu", (x) => x.screen === "Main Menu");
    const { installabilityErrors } = await game.cdp.send("Page.getInstallabilityErrors");
    if (installabilityErrors.length)
      throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
    const manifest = await (await fetch(`${base}/manifest.webmanifest`)).json();
    for (const size of ["192x192", "512x512"])
      if (!manifest.icons.some((i) => i.sizes === size)) throw new Error(`no ${size} icon`);
    if (!manifest.icons.some((i) => i.purpose === "maskable")) throw new Error("no maskable icon");
    await game.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r));
    });
    await context.setOffline(true);
    try {
      await game.page.reload();
      await game.waitFor("the main menu offline", (x) => x.screen === "Main Menu" && x.frames > 3);
      const [x, y] = game.centre();
      await game.tapAt(x, y);
      await game.waitFor("a run offline", (s) => s.playing && s.player);
    } finally {
      await context.setOffline(false);
    }
    game.noErrors();
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// A notch and a gesture bar, emulated: every edge control of the menu and the run lies
// outside them, upright and sideways; the screenshots are kept for looking at.
async function notchInsets(browser, base) {
  const shapes = [
    ["9x16", { width: 390, height: 844 }, { top: 47, bottom: 34, left: 0, right: 0 }],
    ["20x9", { width: 844, height: 390 }, { top: 0, bottom: 21, left: 47, right: 47 }],
    ["16x9", { width: 800, height: 450 }, { top: 0, bottom: 20, left: 40, right: 40 }],
  ];
  const menu = ["Main Menu/Buttons/Settings", "Main Menu/Buttons/Customize",
    "Main Menu/Buttons/Leaderboards", "Main Menu/Best", "GemCounter"];
  const run = ["Game Screen/PauseButton", "Game Screen/Score", "GemCounter"];
  for (const [name, viewport, inset] of shapes) {
    await withGame(browser, base, { ...PHONE, viewport }, async (game) => {
      await game.open("?seed=3&dt=0.05");
      await game.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: inset });
      await game.page.evaluate(() => window.dispatchEvent(new Event("resize")));
      await game.waitFor("the main menu", (s) => s.screen === "Main Menu" && s.frames > 3);
      await game.frames(3);
      const inside = async (paths, where) => {
        for (const p of paths) {
          const r = await game.page.evaluate((q) => window.aerolune.element(q), p);
          if (!r) throw new Error(`${where}: no ${p}`);
          const ok = r.x >= inset.left - 0.5 && r.y >= inset.top - 0.5 &&
            r.x + r.width <= viewport.width - inset.right + 0.5 &&
            r.y + r.height <= viewport.height - inset.bottom + 0.5;
          if (!ok) throw new Error(`${where}: ${p} at ${JSON.stringify(r)} reaches into the insets ${JSON.stringify(inset)}`);
        }
      };
      await inside(menu, `${name} menu`);
      await game.shot(`notch-${name}-menu`);
      const [x, y] = game.centre();
      await game.tapAt(x, y);
      await game.waitFor("a run", (s) => s.playing && s.player);
      await inside(run, `${name} run`);
      await game.shot(`notch-${name}-run`);
      game.noErrors();
    });
  }
}

// The store is seeded by putting a prepared preferences file where the page keeps its own.
function seedStore(seedDir, values) {
  const file = path.join(seedDir, "prefs.sqlite3");
  fs.rmSync(file, { force: true });
  const rows = Object.entries(values).map(([k, v]) => typeof v === "number"
    ? `INSERT INTO prefs VALUES ('${k}', ${v}, NULL);` : `INSERT INTO prefs VALUES ('${k}', NULL, '${v}');`);
  const sql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);" + rows.join("");
  execFileSync("python3", ["-c", "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.executescript(sys.argv[2]); c.commit()", file, sql]);
}

async function purchaseAndBackKey(browser, base, seedDir) {
  seedStore(seedDir, { Gems: 500 });
  await withGame(browser, base, { viewport: { width: 1280, height: 720 } }, async (game) => {
    await game.open("?seed=5");
    await game.waitFor("the main menu", (s) => s.screen === "Main Menu");
    await game.page.evaluate(async () => {
      const bytes = new Uint8Array(await (await fetch("/seed/prefs.sqlite3")).arrayBuffer());
      FS.writeFile("/data/prefs.sqlite3", bytes);
      Module.aeroluneStorage.flush();
      await window.aerolune.saved();
    });
    await game.page.reload();
    const seeded = await game.waitFor("the seeded gems", (s) => s.screen === "Main Menu");
    if (seeded.gems !== 500 || seeded.body !== BODY_CLASSIC)
      throw new Error(`seeding gave ${seeded.gems} gems and body ${seeded.body}`);

    // Desktop browser: mouse clicks.
    const click = async (p) => {
      const r = await game.page.evaluate((q) => window.aerolune.element(q), p);
      if (!r) throw new Error(`no element at '${p}'`);
      await game.page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
      await game.frames(3);
    };
    await click("Main Menu/Buttons/Customize");
    await game.waitFor("the customize screen", (s) => s.screen === "Customize Screen");
    await game.frames(30);
    await click("ItemTemplate");  // the last card of the body page: the dearest body
    await click("Confirmation/Panel/Confirm");
    const bought = await game.waitFor("the purchase", (s) => s.gems === 300);
    if (bought.body !== BODY_CARGO) throw new Error(`bought, but the body is ${bought.body}`);
    await game.shot("desktop-customize");

    // The back key (Escape, or the browser's back button) does nothing on this screen, and
    // the browser's back does not leave the page.
    await game.page.keyboard.press("Escape");
    await game.page.goBack();
    const after = await game.frames(10);
    if (after.screen !== "Customize Screen" || after.gems !== 300 || !game.page.url().includes("aerolune.html"))
      throw new Error(`the back key on the customize screen led to ${after.screen} at ${game.page.url()}`);

    await game.page.reload();
    const kept = await game.waitFor("the main menu after the reload", (s) => s.screen === "Main Menu");
    if (kept.gems !== 300 || kept.body !== BODY_CARGO)
      throw new Error(`after the reload: ${kept.gems} gems, body ${kept.body}`);
    game.noErrors();
  });
}

const REMOTE = { interstitial_enabled: false, interstitial_intitial_delay: 45,
  interstitial_interval_delay: 30, rate_us_enabled: true, rate_us_show_limit: 7,
  rate_us_session_delay: 12.5, rate_us_initial_delay: 3600, rate_us_interval_delay: 7200 };

async function remoteConfig(browser, base, configPort, seen) {
  const server = encodeURIComponent(`config.server=https://localhost:${configPort}`);
  await withGame(browser, base, { viewport: { width: 390, height: 844 } }, async (game) => {
    await game.open(`?setting=${server}`);
    const s = await game.waitFor("the main menu", (x) => x.screen === "Main Menu");
    for (const [k, v] of Object.entries(REMOTE))
      if (s.config[k] !== v) throw new Error(`config ${k} is ${s.config[k]}, the server said ${v}`);
    const asked = seen.find((r) => r.url === "/aerolune/config");
    if (!asked || !asked.appId) throw new Error(`the server saw ${JSON.stringify(seen)}`);
    game.noErrors();
  });
}

async function remoteConfigDown(browser, base, deadPort) {
  const server = encodeURIComponent(`config.server=https://localhost:${deadPort}`);
  await withGame(browser, base, { viewport: { width: 390, height: 844 } }, async (game) => {
    const failed = [];
    game.page.on("requestfailed", (r) => failed.push(r.url()));
    await game.open(`?setting=${server}&setting=net.connectTimeout=1`);
    const s = await game.waitFor("the main menu", (x) => x.screen === "Main Menu");
    // The built-in values, as with no server at all.
    if (s.config.interstitial_enabled !== true || s.config.rate_us_show_limit !== 4)
      throw new Error(`a server that is down changed the configuration: ${JSON.stringify(s.config)}`);
    // A refused connection is a network error the browser logs itself; nothing else may be.
    game.errors = game.errors.filter((e) => !/ERR_CONNECTION_REFUSED/.test(e));
    game.noErrors();
  });
}

async function badOption(browser, base) {
  await withGame(browser, base, { viewport: { width: 390, height: 844 } }, async (game) => {
    for (const [query, expected] of [["?seed=minus", /seed/], ["?frames=-1", /frames/], ["?dt=nan", /dt/],
      ["?data-dir=/tmp", /not available in the browser/], ["?no-such-flag", /no-such-flag/],
      ["?seed=", /\?seed= needs a value/], ["?autopilot=1", /takes no value/],
      ["?vibration=maybe", /takes on or off/],
      ["?setting=nosuch.key%3D1", /Unknown setting 'nosuch.key'/]]) {
      await game.open(query);
      await game.page.waitForSelector("#error", { state: "visible", timeout: 60000 });
      const text = await game.page.textContent("#error-text");
      if (!expected.test(text)) throw new Error(`${query} showed: ${text}`);
    }
  });
}

// A download that breaks says which file in plain words and offers to try again, which then
// plays once the network is back.
async function brokenDownload(browser, base) {
  // A browser each: once a load has gone through, the offline worker serves the files.
  for (const file of ["aerolune.data", "aerolune.wasm"]) {
    await withGame(browser, base, { viewport: { width: 390, height: 844 } }, async (game) => {
      await game.page.route(`**/${file}`, (route) => route.abort("connectionreset"));
      await game.open("?seed=3");
      await game.page.waitForSelector("#error", { state: "visible", timeout: 60000 });
      const text = await game.page.textContent("#error-text");
      if (!text.includes(`could not be downloaded (${file})`)) throw new Error(`${file} broken showed: ${text}`);
      if (!(await game.visible("#retry"))) throw new Error("no way to try again");
      await game.page.unroute(`**/${file}`);
      await game.page.click("#retry");
      await game.waitFor("the main menu after trying again", (s) => s.screen === "Main Menu");
    });
  }
}

// scripts/play --web builds (nothing to do after scripts/test's build) and serves build/web.
async function playScriptServes(repo) {
  const port = await (async () => {
    const probe = http.createServer();
    const p = await listen(probe);
    await new Promise((r) => probe.close(r));
    return p;
  })();
  const child = spawn(path.join(repo, "scripts", "play"), ["--web", "--port", String(port)],
    { cwd: repo, detached: true, stdio: ["ignore", "pipe", "pipe"] });
  try {
    const address = await new Promise((resolve, reject) => {
      let out = "";
      const timer = setTimeout(() => reject(new Error(`no address printed:\n${out}`)), 600000);
      const read = (chunk) => {
        out += chunk;
        const m = /(http:\/\/127\.0\.0\.1:\d+\/aerolune\.html)/.exec(out);
        if (m) { clearTimeout(timer); resolve(m[1]); }
      };
      child.stdout.on("data", read);
      child.stderr.on("data", read);
      child.on("exit", (code) => reject(new Error(`scripts/play exited with ${code}:\n${out}`)));
    });
    for (let i = 0; ; i++) {
      try {
        const page = await fetch(address);
        const wasm = await fetch(address.replace("aerolune.html", "aerolune.wasm"));
        if (!page.ok || !(await page.text()).includes("page.js") || wasm.headers.get("content-type") !== "application/wasm")
          throw new Error(`${address} served ${page.status}, wasm as ${wasm.headers.get("content-type")}`);
        return;
      } catch (e) {
        if (i > 50) throw e;
        await new Promise((r) => setTimeout(r, 200));
      }
    }
  } finally {
    try { process.kill(-child.pid, "SIGTERM"); } catch (e) { /* already gone */ }
  }
}

// --- main ------------------------------------------------------------------------------

async function main() {
  requireBuild();
  const { chromium } = playwright();
  fs.mkdirSync(shotsDir, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "aerolune-web-"));
  const seedDir = path.join(work, "seed");
  fs.mkdirSync(seedDir);
  const trust = makeTrust(work);
  const closers = [];
  let browser;
  const failures = [];
  try {
    const page = await startPageServer(seedDir);
    closers.push(() => page.server.close());
    const base = `http://127.0.0.1:${page.port}`;
    const env = { ...process.env };
    if (trust) env.HOME = trust.home;
    else log("SKIP the remote-configuration cases: certutil is missing (Debian package libnss3-tools)");
    const launch = { executablePath: chromiumPath, env,
      args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
        "--autoplay-policy=user-gesture-required"] };
    browser = await chromium.launch(launch);

    const cases = [
      ["phone upright", () => phoneRun(browser, base, "portrait", { width: 390, height: 844 })],
      ["phone sideways", () => phoneRun(browser, base, "landscape", { width: 844, height: 390 }, true)],
      ["progress survives a reload", () => progressSurvivesReload(browser, base)],
      ["language from the browser", () => languageFromBrowser(browser, base)],
      ["customize purchase and back key", () => purchaseAndBackKey(browser, base, seedDir)],
      ["bad address options", () => badOption(browser, base)],
      ["a broken download", () => brokenDownload(browser, base)],
      ["two tabs keep every write", () => twoTabs(browser, base)],
      ["no IndexedDB", () => noIndexedDb(browser, base)],
      ["a full quota", () => quotaFull(browser, base)],
      ["back from the main menu leaves", () => backLeaves(browser, base)],
      ["installable and offline", () => installableOffline(chromium, launch, base)],
      ["inside a notch's insets", () => notchInsets(browser, base)],
      ["scripts/play --web serves the page", () => playScriptServes(path.resolve(webDir, "..", ".."))],
    ];
    if (trust) {
      const seen = [];
      const config = await startConfigServer(trust, REMOTE, seen);
      closers.push(() => config.server.close());
      const dead = await startConfigServer(trust, REMOTE, []);
      await new Promise((r) => dead.server.close(r));
      cases.push(["remote configuration over HTTPS", () => remoteConfig(browser, base, config.port, seen)]);
      cases.push(["remote configuration server down", () => remoteConfigDown(browser, base, dead.port)]);
    }
    const only = process.env.AEROLUNE_WEB_CASES;
    for (const [name, run] of cases) {
      if (only && !only.split(",").some((w) => name.includes(w))) continue;
      const t = Date.now();
      try {
        await run();
        log(`PASS ${name} (${((Date.now() - t) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failures.push(name);
        log(`FAIL ${name}: ${e.stack || e}`);
      }
    }
  } finally {
    if (browser) await browser.close();
    for (const close of closers) close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  log(`screenshots in ${shotsDir}`);
  if (failures.length) {
    log(`${failures.length} failed: ${failures.join(", ")}`);
    process.exit(1);
  }
}

main().catch((e) => {
  if (e instanceof Skip) {
    log(`SKIPPED: ${e.message}`);
    process.exit(SKIP);
  }
  log(e.stack || String(e));
  process.exit(1);
});

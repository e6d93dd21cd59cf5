#!/usr/bin/env node
// One run flown by touch in the browser build against a running leaderboard backend, driven by
// tests/integration/leaderboard_web_test.py: plays until game over, restarts so the run is sent,
// prints "sent N" with the runs the service sent, waits for a line on stdin ("show" once the server has verified the run),
// then opens the leaderboard screen and keeps a screenshot of it.
// Relies on Debian's chromium, playwright-core (cached in ~/.cache/aerolune, as the browser test
// has it), certutil for the browser's trust store and build/web served here on loopback.
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";

const SKIP = 77;
class Skip extends Error {}

function log(message) {
  console.log(`[board web] ${message}`);
}

function option(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) throw new Error(`${name} is needed`);
  return process.argv[i + 1];
}

const webDir = path.resolve(option("--web-dir"));
const port = Number(option("--port"));
const server = option("--server");
const appId = option("--app-id");
const caFile = option("--ca");
const shotsDir = path.resolve(option("--screenshots"));
const chromiumPath = process.env.AEROLUNE_CHROMIUM || "/usr/bin/chromium";
const cacheRoot = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache"), "aerolune");

function playwright() {
  // Installed by the browser test on its first run; this one only uses it.
  const folder = path.join(cacheRoot, "playwright-core-1");
  if (!fs.existsSync(path.join(folder, "node_modules", "playwright-core")))
    throw new Skip(`playwright-core is not in ${folder} (the web.Browser test installs it from npm)`);
  return createRequire(path.join(folder, "package.json"))("playwright-core");
}

// The browser checks the backend's certificate as it would any site's: the throwaway CA goes
// into the NSS database chromium reads under $HOME, so a certificate that does not fit the
// host name or chain still fails here (--ignore-certificate-errors would hide that).
function trustHome(folder) {
  if (spawnSync("certutil", ["-H"]).error) throw new Skip("certutil is missing (Debian package libnss3-tools)");
  const nss = path.join(folder, "home", ".pki", "nssdb");
  fs.mkdirSync(nss, { recursive: true });
  execFileSync("certutil", ["-d", `sql:${nss}`, "-N", "--empty-password"], { stdio: "pipe" });
  execFileSync("certutil", ["-d", `sql:${nss}`, "-A", "-n", "aerolune-backend-ca", "-t", "C,,", "-i", caFile],
    { stdio: "pipe" });
  return path.join(folder, "home");
}

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".data": "application/octet-stream" };

// On the port the backend allows as the page's origin.
function servePage() {
  const page = http.createServer((req, res) => {
    const rel = path.normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    const file = path.join(webDir, rel);
    if (!file.startsWith(webDir)) { res.writeHead(403).end(); return; }
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404).end(); return; }
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    page.on("error", reject);
    page.listen(port, "127.0.0.1", () => resolve(page));
  });
}

const lines = readline.createInterface({ input: process.stdin });
const nextLine = () => new Promise((resolve) => {
  lines.once("line", resolve);
  lines.once("close", () => resolve(null));
});

async function fly(page) {
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(String(e)));
  const cdp = await page.context().newCDPSession(page);
  const summary = () => page.evaluate(() => window.aerolune && window.aerolune.summary());
  const waitFor = async (what, test, seconds = 180) => {
    const until = Date.now() + seconds * 1000;
    let last = null;
    while (Date.now() < until) {
      last = await summary();
      if (last && test(last)) return last;
      await page.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${what}; last summary: ${JSON.stringify(last)}`);
  };
  // Frames come slowly under a software renderer: the flight counts frames, not seconds.
  const frames = async (n) => {
    const from = (await summary()).frames;
    return waitFor(`${n} frames`, (s) => s.frames >= from + n);
  };
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  const tapAt = async (x, y) => {
    await touch("touchStart", x, y);
    await frames(2);
    await touch("touchEnd", x, y);
    await frames(2);
  };
  const v = page.viewportSize();
  const [x, y] = [v.width / 2, v.height / 2];

  // No fixed frame time (?dt): the run goes with the browser's own frame times, as a player's.
  const settings = [`leaderboard.server=${server}`, `config.server=${server}`, `config.appId=${appId}`,
    "development=false"];
  await page.goto(`http://127.0.0.1:${port}/aerolune.html?` +
    settings.map((s) => `setting=${encodeURIComponent(s)}`).join("&"));
  await waitFor("the main menu signed in",
    (s) => s.screen === "Main Menu" && s.leaderboard && s.leaderboard.state === "online");
  await tapAt(x, y);
  await waitFor("a run", (s) => s.playing && s.player);
  // Climbs and falls in turn, then lets go until the crash.
  for (let i = 0; i < 4; i++) {
    await touch("touchStart", x, y);
    await frames(6);
    await touch("touchEnd", x, y);
    await frames(8);
  }
  // A short run can crash while the loop above still taps, and on a slow machine taps can land
  // on the crash's screens and restart or start runs of their own. So this does not follow one
  // expected path: it lets every run crash, taps every game-over screen once it takes taps (a
  // tap restarts, which sends the run), and stops once a run has ended and every run flown has
  // been sent, each once.
  const deadline = Date.now() + 300 * 1000;
  let sent = null;
  while (!sent) {
    const s = await summary();
    if (s.screen === "Main Menu" && (s.helper || []).includes("OpenGameOver") &&
        s.leaderboard.submitted >= 1 && s.leaderboard.queued === 0) {
      sent = s;
    } else if (Date.now() > deadline) {
      throw new Error(`timed out waiting for the runs sent; last summary: ${JSON.stringify(s)}`);
    } else if (s.screen === "Game Over") {
      log(`game over at frame ${s.frames} with ${s.score} points`);
      // The game-over screen waits a moment before a tap counts.
      await frames(30);
      if ((await summary()).screen === "Game Over") await tapAt(x, y);
    } else {
      await page.waitForTimeout(100);
    }
  }
  if (sent.leaderboard.failed) throw new Error(`a run was refused: ${JSON.stringify(sent.leaderboard)}`);
  log(`sent ${sent.leaderboard.submitted}`);
  if ((await nextLine()) !== "show") throw new Error("the server did not verify the run");
  const r = await page.evaluate(() => window.aerolune.element("Main Menu/Buttons/Leaderboards"));
  if (!r) throw new Error("no leaderboards button");
  await waitFor("the main menu", (s) => s.screen === "Main Menu");
  await tapAt(r.x + r.width / 2, r.y + r.height / 2);
  await waitFor("the leaderboard screen", (s) => s.screen === "Leaderboard");
  // The rows come from the server a few frames later.
  await frames(60);
  const file = path.join(shotsDir, "leaderboard-browser-run.png");
  await page.screenshot({ path: file });
  log(`screenshot ${file}`);
  const unexpected = errors.filter((e) => !/favicon/.test(e));
  if (unexpected.length) throw new Error(`console errors:\n  ${unexpected.join("\n  ")}`);
}

async function main() {
  for (const f of ["aerolune.html", "aerolune.js", "aerolune.wasm", "aerolune.data", "page.js"])
    if (!fs.existsSync(path.join(webDir, f)))
      throw new Skip(`${path.join(webDir, f)} is missing: build the web preset`);
  if (!fs.existsSync(chromiumPath)) throw new Skip(`no chromium at ${chromiumPath} (Debian package chromium)`);
  const { chromium } = playwright();
  fs.mkdirSync(shotsDir, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "aerolune-board-web-"));
  let browser;
  let page;
  try {
    const home = trustHome(work);
    page = await servePage();
    browser = await chromium.launch({ executablePath: chromiumPath, env: { ...process.env, HOME: home },
      args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"] });
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
      isMobile: true, hasTouch: true });
    await fly(await context.newPage());
  } finally {
    if (browser) await browser.close();
    if (page) page.close();
    lines.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().then(() => process.exit(0), (e) => {
  if (e instanceof Skip) {
    log(`SKIPPED: ${e.message}`);
    process.exit(SKIP);
  }
  log(e.stack || String(e));
  process.exit(1);
});

#!/usr/bin/env node
// Frames per second of the browser build in headless chromium (SwiftShader WebGL2) next to
// the native build rendering offscreen at the pixel size the page drew, same machine, same run;
// navigation to the first game frame next to the native start to first frame; and the page's
// download size.
// The autopilot flies (runs, and new ones after each crash) in both.
//   node bench/web_fps.mjs [--seconds 60] [--web-dir build/web] [--native build/dev/app/aerolune]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i >= 0 ? process.argv[i + 1] : fallback;
};
const seconds = Number(arg("--seconds", "60"));
const webDir = path.resolve(arg("--web-dir", "build/web"));
const native = path.resolve(arg("--native", "build/dev/app/aerolune"));
const cache = path.join(process.env.XDG_CACHE_HOME || path.join(os.homedir(), ".cache"), "aerolune");
const { chromium } = createRequire(path.join(cache, "playwright-core-1", "package.json"))("playwright-core");

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
const server = http.createServer((req, res) => {
  const file = path.join(webDir, path.normalize(new URL(req.url, "http://x").pathname));
  fs.readFile(file, (err, body) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" }).end(body);
  });
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const base = `http://127.0.0.1:${server.address().port}`;

// Navigation to the first game frame, with the page's marks of where the time went.
async function browserStartup(browser) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.goto(`${base}/aerolune.html?seed=7`, { waitUntil: "commit" });
  await page.waitForFunction(() => window.aerolune && window.aerolune.startup.firstFrame,
    null, { timeout: 120000, polling: 20 });
  const marks = await page.evaluate(() => window.aerolune.startup);
  await context.close();
  return marks;
}

// Process start to its first frame presented (one frame, offscreen GL, then exit).
function nativeStartup() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "aerolune-bench-"));
  const t = process.hrtime.bigint();
  execFileSync(native, ["--frames", "1", "--seed", "7", "--window", "390x844", "--data-dir", dir],
    { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" }, stdio: "ignore" });
  const ms = Number(process.hrtime.bigint() - t) / 1e6;
  fs.rmSync(dir, { recursive: true, force: true });
  return ms;
}

async function browserFps(browser, width, height, scale) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale,
    hasTouch: true, isMobile: scale > 1 });
  const page = await context.newPage();
  await page.goto(`${base}/aerolune.html?seed=7&autopilot`);
  await page.waitForFunction(() => window.aerolune.summary() && window.aerolune.summary().frames > 3,
    null, { timeout: 120000 });
  const count = () => page.evaluate(() => [window.aerolune.summary().frames, performance.now()]);
  const [f0, t0] = await count();
  await page.waitForTimeout(seconds * 1000);
  const [f1, t1] = await count();
  // What the page drew at the end: the device ratio is capped and the render scale may drop.
  const drawn = await page.evaluate(() => [document.getElementById("canvas").width,
    document.getElementById("canvas").height, window.aerolune.renderScale()]);
  await context.close();
  return { fps: ((f1 - f0) * 1000) / (t1 - t0), width: drawn[0], height: drawn[1], renderScale: drawn[2] };
}

function nativeFps(width, height) {
  const frames = 600;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "aerolune-bench-"));
  const t = process.hrtime.bigint();
  execFileSync(native, ["--frames", String(frames), "--seed", "7", "--window", `${width}x${height}`,
    "--autopilot", "--data-dir", dir, "--setting", "render.vsync=false"],
    { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" }, stdio: "ignore" });
  const wall = Number(process.hrtime.bigint() - t) / 1e9;
  fs.rmSync(dir, { recursive: true, force: true });
  return frames / wall;
}

const size = (f) => fs.statSync(path.join(webDir, f)).size;
const mb = (b) => (b / 1e6).toFixed(2);
const gz = (f) => Number(execFileSync("sh", ["-c", `gzip -9c '${path.join(webDir, f)}' | wc -c`]).toString());
// Everything a first visit fetches to play (the worker's icons and manifest aside).
const page = ["aerolune.html", "page.js", "store.js", "aerolune.js", "aerolune.wasm", "aerolune.data"];
const raw = page.reduce((n, f) => n + size(f), 0), zipped = page.reduce((n, f) => n + gz(f), 0);
console.log(`download: ${mb(raw)} MB raw, ${mb(zipped)} MB gzipped (aerolune.wasm ${mb(size("aerolune.wasm"))} MB, ` +
  `aerolune.data ${mb(size("aerolune.data"))} MB, aerolune.js ${mb(size("aerolune.js"))} MB)`);

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"] });
for (let i = 0; i < 3; i++) {
  const marks = await browserStartup(browser);
  const nat = nativeStartup();
  console.log(`start-up: navigation to first frame ${marks.firstFrame} ms (${JSON.stringify(marks)}), ` +
    `native start to first frame ${nat.toFixed(0)} ms, ratio ${(marks.firstFrame / nat).toFixed(2)}`);
}
for (const [w, h, s] of [[390, 844, 1], [390, 844, 3], [1280, 720, 1]]) {
  const web = await browserFps(browser, w, h, s);
  const nat = nativeFps(web.width, web.height);
  console.log(`${w}x${h} at scale ${s}: browser ${web.fps.toFixed(1)} fps drawing ${web.width}x${web.height} ` +
    `(render scale ${web.renderScale.toFixed(2)}), native offscreen at ${web.width}x${web.height} ` +
    `${nat.toFixed(1)} fps, ratio ${(web.fps / nat).toFixed(2)}`);
}
await browser.close();
server.close();
console.log(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(" ")} on ${os.cpus().length} cores`);

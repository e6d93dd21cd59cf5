#!/usr/bin/env node
// Frames per second of the browser build in headless chromium (SwiftShader WebGL2) next to
// the native build rendering offscreen, same machine, same run, and the page's download size.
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
  await context.close();
  return ((f1 - f0) * 1000) / (t1 - t0);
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
const wasm = size("aerolune.wasm"), data = size("aerolune.data"), js = size("aerolune.js");
const gz = (f) => Number(execFileSync("sh", ["-c", `gzip -9c '${path.join(webDir, f)}' | wc -c`]).toString());
console.log(`download: aerolune.wasm ${mb(wasm)} MB + aerolune.data ${mb(data)} MB = ${mb(wasm + data)} MB` +
  ` (gzip ${mb(gz("aerolune.wasm") + gz("aerolune.data"))} MB); aerolune.js ${mb(js)} MB`);

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox"] });
for (const [w, h, s] of [[390, 844, 1], [390, 844, 3], [1280, 720, 1]]) {
  const web = await browserFps(browser, w, h, s);
  const nat = nativeFps(w * s, h * s);
  console.log(`${w}x${h} at scale ${s} (${w * s}x${h * s} pixels): browser ${web.toFixed(1)} fps, ` +
    `native offscreen ${nat.toFixed(1)} fps, ratio ${(web / nat).toFixed(2)}`);
}
await browser.close();
server.close();
console.log(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(" ")} on ${os.cpus().length} cores`);

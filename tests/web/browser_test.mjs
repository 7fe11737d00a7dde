// Browser test of the web build: headless Chromium (software WebGL 2) opens build/web/ from a
// server on 127.0.0.1, the page's autopilot wins level 1 through the game's own input path,
// and a reload of the page starts at level 2 from the save kept in IndexedDB. Screenshots of
// the level go to build/web-test/; the frame times the page saw are printed.
//   node tests/web/browser_test.mjs [build/web] [build/web-test]
// Talks to Chromium over --remote-debugging-pipe, so it needs nothing beyond node and chromium.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

const root = path.resolve(process.argv[2] || "build/web");
const outDir = path.resolve(process.argv[3] || "build/web-test");
const winSeconds = Number(process.env.CS_WEB_TEST_SECONDS || 900);
fs.mkdirSync(outDir, { recursive: true });

// --- A static server for build/web on the loopback address only ------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.join(root, name === "/" ? "index.html" : name);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

// --- Chromium and its DevTools protocol over fds 3 (commands) and 4 (replies) ----------------
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "canalsweep-chromium-"));
const chrome = spawn(process.env.CHROMIUM || "chromium", [
  "--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  "--remote-debugging-pipe", `--user-data-dir=${profile}`, "--window-size=450,800",
  "--force-device-scale-factor=1", "--no-first-run", "--mute-audio", "about:blank",
], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
let chromeLog = "";
chrome.stderr.on("data", (d) => { chromeLog = (chromeLog + d).slice(-4000); });

let nextId = 1;
const waiting = new Map();
const listeners = [];
let pending = "";
chrome.stdio[4].on("data", (chunk) => {
  pending += chunk.toString("utf8");
  let end;
  while ((end = pending.indexOf("\0")) >= 0) {
    const message = JSON.parse(pending.slice(0, end));
    pending = pending.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      const { resolve, reject } = waiting.get(message.id);
      waiting.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
    } else if (message.method) {
      for (const listen of listeners) listen(message);
    }
  }
});
function send(method, params = {}, sessionId) {
  const id = nextId++;
  chrome.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
let failed = 0;
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failed++;
}
async function finish() {
  const exited = new Promise((resolve) => chrome.once("exit", resolve));
  send("Browser.close").catch(() => {});
  const timeout = setTimeout(() => chrome.kill("SIGKILL"), 10000);
  await exited;
  clearTimeout(timeout);
  server.close();
  try {
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (e) {
    console.log(`note: could not remove ${profile}: ${e.code}`);
  }
  console.log(`${failed ? 0 : 1} passed, ${failed ? 1 : 0} failed`);
  process.exit(failed ? 1 : 0);
}
const timer = setTimeout(() => {
  check(false, "the browser test finished in time");
  console.log(chromeLog);
  finish();
}, (winSeconds + 300) * 1000);

try {
  const { targetInfos } = await send("Target.getTargets");
  const page = targetInfos.find((t) => t.type === "page");
  const { sessionId } = await send("Target.attachToTarget",
                                   { targetId: page.targetId, flatten: true });
  const call = (method, params) => send(method, params, sessionId);
  let lines = [];
  listeners.push((m) => {
    if (m.sessionId !== sessionId) return;
    if (m.method === "Runtime.consoleAPICalled")
      lines.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
    if (m.method === "Runtime.exceptionThrown")
      lines.push("exception: " + JSON.stringify(m.params.exceptionDetails.exception?.description));
  });
  await call("Runtime.enable");
  await call("Page.enable");
  // A portrait phone: 450 x 800 CSS pixels at two device pixels each.
  await call("Emulation.setDeviceMetricsOverride",
             { width: 450, height: 800, deviceScaleFactor: 2, mobile: true });
  await call("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  const evaluate = async (expression) =>
    (await call("Runtime.evaluate", { expression, returnByValue: true })).result.value;
  const screenshot = async (name) => {
    const { data } = await call("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(outDir, name), Buffer.from(data, "base64"));
    console.log(`screenshot: ${path.join(outDir, name)}`);
  };

  // 1. The autopilot wins level 1; a screenshot while it plays and one at the end.
  await call("Page.navigate", { url: base + "?autoplay&until-level=1&stats" });
  const started = Date.now();
  let title = "";
  let shotTaken = false;
  while (Date.now() - started < winSeconds * 1000) {
    await sleep(1000);
    title = (await evaluate("document.title")) || "";
    if (!shotTaken && Date.now() - started > 25000) {
      await screenshot("level1-playing.png");
      shotTaken = true;
    }
    if (title !== "CanalSweep") break;
  }
  const seconds = ((Date.now() - started) / 1000).toFixed(0);
  check(title === "CanalSweep: reached level 1",
        `autopilot wins level 1 in the browser (title "${title}" after ${seconds} s)`);
  await screenshot("level1-won.png");
  const frames = await evaluate("JSON.stringify(window.canalsweepFrames)");
  const stats = lines.filter((l) => /^frame [\d.]+ ms/.test(l)).map((l) => parseFloat(l.slice(6)));
  stats.sort((a, b) => a - b);
  const f = JSON.parse(frames || "{}");
  console.log(`frames: ${f.count} animation frames, mean interval ${
    (f.total / Math.max(1, f.count)).toFixed(2)} ms, worst ${(f.worst || 0).toFixed(1)} ms`);
  if (stats.length)
    console.log(`frame work (--stats, per second): median ${stats[stats.length >> 1]} ms, ` +
                `worst ${stats[stats.length - 1]} ms over ${stats.length} s`);
  const won = lines.find((l) => l.startsWith("autopilot: reached level"));
  if (won) console.log(won);
  if (!title.endsWith("level 1")) console.log(lines.slice(-40).join("\n"));

  // 2. A reload starts at level 2: the save came back from IndexedDB.
  await sleep(1500);  // the last sync of the save folder
  lines = [];
  await call("Page.navigate", { url: base + "?autoplay&frames=900" });
  let level = null;
  const reloaded = Date.now();
  while (level === null && Date.now() - reloaded < 120000) {
    await sleep(1000);
    const at = lines.findIndex((l) => /level_start/.test(l));
    const number = at < 0 ? null : lines.slice(at).find((l) => /^level_number = /.test(l));
    if (number) level = Number(number.split("=")[1]);
  }
  check(level === 2, `after a reload the level started is level 2 (got ${level})`);
  await sleep(3000);
  await screenshot("level2-after-reload.png");
} catch (e) {
  check(false, `browser test ran: ${e.stack || e}`);
  console.log(chromeLog);
}
clearTimeout(timer);
finish();

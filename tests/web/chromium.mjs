// Headless Chromium driven over its DevTools protocol (--remote-debugging-pipe, so nothing
// beyond node and chromium is needed), and the game's own server (scripts/serve_web.sh) on
// 127.0.0.1. Shared by the browser test and the page measurements.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// scripts/serve_web.sh on a free port; resolves to { base, stop }.
export async function startServer(root) {
  const server = spawn("bash", [path.join(repo, "scripts/serve_web.sh"), "0", root],
                       { stdio: ["ignore", "pipe", "inherit"], env: { ...process.env, CS_WEB_QUIET: "1" } });
  const base = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (d) => {
      text += d;
      const m = /http:\/\/[\d.]+:\d+\//.exec(text);
      if (m) resolve(m[0]);
    });
    server.once("exit", (code) => reject(new Error(`scripts/serve_web.sh ended (${code})`)));
  });
  process.on("exit", () => server.kill("SIGTERM"));
  const stop = () => new Promise((resolve) => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.once("exit", resolve);
    server.kill("SIGTERM");
  });
  return { base, stop };
}

/// Starts Chromium and attaches to its first tab; resolves to a page handle.
export async function launch({ software = true, flags: extra = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "canalsweep-chromium-"));
  const flags = ["--headless=new", "--no-sandbox", "--remote-debugging-pipe",
                 `--user-data-dir=${profile}`, "--no-first-run", "--mute-audio",
                 "--window-size=450,900", "about:blank"];
  if (software) flags.unshift("--use-angle=swiftshader", "--enable-unsafe-swiftshader");
  flags.unshift(...extra);
  const chrome = spawn(process.env.CHROMIUM || "chromium", flags,
                       { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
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
  const send = (method, params = {}, sessionId) => {
    const id = nextId++;
    chrome.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  };

  const { targetInfos } = await send("Target.getTargets");
  const first = await attach(targetInfos.find((t) => t.type === "page").targetId);
  return first;

  // A handle on one tab.
  async function attach(targetId) {
    const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
    const call = (method, params) => send(method, params, sessionId);

    const page = {
      call,
      targetId,
      /// A new tab in front of this one (which the browser then hides), with its own handle.
      async openTab() {
        const tab = await send("Target.createTarget", { url: "about:blank", newWindow: false });
        await send("Target.activateTarget", { targetId: tab.targetId });
        return attach(tab.targetId);
      },
      log: [],         // console lines of the page
      problems: [],    // uncaught exceptions
      glWarnings: 0,   // the browser's own WebGL complaints
      bytes: 0,        // encoded bytes received since the last reset
      on(listen) { listeners.push((m) => { if (m.sessionId === sessionId) listen(m); }); },
      async evaluate(expression) {
        const r = await call("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
        if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description}`);
        return r.result.value;
      },
      async phone(width, height, ratio, insets) {
        await call("Emulation.setDeviceMetricsOverride",
                   { width, height, deviceScaleFactor: ratio, mobile: true });
        await call("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
        if (insets) {
          const i = { top: 0, left: 0, bottom: 0, right: 0, ...insets };
          await call("Emulation.setSafeAreaInsetsOverride", {
            insets: { top: i.top, topMax: i.top, left: i.left, leftMax: i.left,
                      bottom: i.bottom, bottomMax: i.bottom, right: i.right, rightMax: i.right } })
            .catch(() => console.log("note: this Chromium cannot emulate safe-area insets"));
        }
      },
      async screenshot(file) {
        const { data } = await call("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(file, Buffer.from(data, "base64"));
        return data;
      },
      /// Distinct colours in a PNG (on a coarse grid of 4 bits per channel), counted by the page.
      async colours(png) {
        return page.evaluate(`(async () => {
          const img = new Image();
          img.src = "data:image/png;base64,${png}";
          await img.decode();
          const c = document.createElement("canvas");
          c.width = img.width; c.height = img.height;
          const g = c.getContext("2d");
          g.drawImage(img, 0, 0);
          const d = g.getImageData(0, 0, c.width, c.height).data;
          const seen = new Set();
          for (let i = 0; i < d.length; i += 4 * 7) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
          return seen.size;
        })()`);
      },
      async close() {
        const exited = new Promise((resolve) => chrome.once("exit", resolve));
        send("Browser.close").catch(() => {});
        const timeout = setTimeout(() => chrome.kill("SIGKILL"), 10000);
        await exited;
        clearTimeout(timeout);
        try {
          fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
        } catch (e) {
          console.log(`note: could not remove ${profile}: ${e.code}`);
        }
      },
      chromeLog: () => chromeLog,
    };
    page.on((m) => {
      if (m.method === "Runtime.consoleAPICalled")
        page.log.push(m.params.args.map((a) => a.value ?? a.description ?? "").join(" "));
      if (m.method === "Runtime.exceptionThrown") {
        const d = m.params.exceptionDetails;
        page.problems.push(d.exception?.description || d.text);
      }
      if (m.method === "Log.entryAdded" && /WebGL|GL_INVALID|INVALID_OPERATION/.test(m.params.entry.text))
        page.glWarnings++;
      if (m.method === "Network.loadingFinished") page.bytes += m.params.encodedDataLength;
    });
    await call("Runtime.enable");
    await call("Page.enable");
    await call("Log.enable");
    await call("Network.enable");
    return page;
  }
}

// Measures the browser build in headless Chromium (software WebGL 2), served by
// scripts/serve_web.sh:
//   - bytes on the wire and the time to the first frame on a first visit over an emulated
//     9 Mbit/s link with 60 ms latency (and 1.6 Mbit/s);
//   - frames a second while the autopilot plays, at 390x844 (three device pixels, notch) and
//     360x640 (two), with the world's render scale the page settled on.
//   node bench/web_page_measure.mjs [build/web] [seconds of play per screen, default 30]
import { launch, sleep, startServer } from "../tests/web/chromium.mjs";
import path from "node:path";

const root = path.resolve(process.argv[2] || "build/web");
const playSeconds = Number(process.argv[3] || 30);
const server = await startServer(root);

async function firstVisit(mbits) {
  const page = await launch();
  await page.phone(390, 844, 3, { top: 47, bottom: 34 });
  await page.call("Network.emulateNetworkConditions", {
    offline: false, latency: 60, downloadThroughput: mbits * 1e6 / 8, uploadThroughput: 1e6 / 8 });
  page.bytes = 0;
  await page.call("Page.navigate", { url: server.base + "?frames=100000" });
  let first = 0;
  for (let waited = 0; !first && waited < 180000; waited += 250) {
    await sleep(250);
    if (waited === 1000) await page.screenshot(`build/web-test/loading-${mbits}mbit.png`).catch(() => {});
    first = await page.evaluate("window.canalsweepFrames && canalsweepFrames.first").catch(() => 0);
  }
  await sleep(1500);  // what the page still fetched after the first frame (icons, manifest)
  console.log(`first visit at ${mbits} Mbit/s, 60 ms: first frame after ${(first / 1000).toFixed(2)} s, ` +
              `${(page.bytes / 1048576).toFixed(2)} MB (${page.bytes} bytes) on the wire`);
  await page.close();
}

async function play(width, height, ratio, insets) {
  const page = await launch();
  await page.phone(width, height, ratio, insets);
  await page.call("Page.navigate", { url: server.base + "?autoplay" });
  await sleep(15000);
  const a = JSON.parse(await page.evaluate("JSON.stringify(canalsweepFrames)"));
  await sleep(playSeconds * 1000);
  const b = JSON.parse(await page.evaluate("JSON.stringify(canalsweepFrames)"));
  const size = await page.evaluate("[canvas.width, canvas.height].join('x')");
  const scales = page.log.filter((l) => /render: the world is drawn at/.test(l))
    .map((l) => /at (\d+)%/.exec(l)[1] + "%");
  const fps = (b.count - a.count) / ((b.total - a.total) / 1000);
  console.log(`${width}x${height} at DPR ${ratio}: canvas ${size}, ${fps.toFixed(1)} frames a second ` +
              `over ${playSeconds} s; world scale steps: ${scales.join(" ") || "none (100%)"}`);
  await page.close();
}

await firstVisit(9);
await firstVisit(1.6);
await play(390, 844, 3, { top: 47, bottom: 34 });
await play(360, 640, 2);
await server.stop();

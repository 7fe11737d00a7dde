// Browser test of the web build, in headless Chromium (software WebGL 2) on a phone's screen,
// served by scripts/serve_web.sh:
//   1. 390x844 at three device pixels with a notch: the autopilot wins level 1; the page's
//      exit code is 0, nothing threw, the picture is not one colour, the page is installable.
//   2. 360x640 at two: a reload starts level 2 from the save, and a real touch drag (DevTools
//      touch events, the player's own path) moves the boat.
//   3. Coins gained on level 2 survive the tab being hidden and then killed, and leaving the
//      page the moment after.
//   4. A lost WebGL context is rebuilt and play goes on, with blob shadows and with the
//      shadow map (software WebGL picks the blobs itself; ?shadows=map asks for the map).
//   5. With the server gone, the page loads from its offline copy and plays.
//   6. Without WebGL 2 the page says what is missing.
// Screenshots go to build/web-test/ (look at them).
//   node tests/web/browser_test.mjs [build/web] [build/web-test]
import fs from "node:fs";
import path from "node:path";
import { launch, sleep, startServer } from "./chromium.mjs";

const root = path.resolve(process.argv[2] || "build/web");
const outDir = path.resolve(process.argv[3] || "build/web-test");
const winSeconds = Number(process.env.CS_WEB_TEST_SECONDS || 900);
fs.mkdirSync(outDir, { recursive: true });

let failed = 0;
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failed++;
}

const server = await startServer(root);
let page = await launch();
const timer = setTimeout(async () => {
  check(false, "the browser test finished in time");
  console.log(page.chromeLog());
  await page.close();
  await server.stop();
  process.exit(1);
}, (winSeconds + 600) * 1000);

async function waitFor(expression, seconds) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(expression).catch(() => undefined);
    if (value) return value;
    if (Date.now() > until) return value;
    await sleep(500);
  }
}
const running = "window.canalsweepRunning && !window.canalsweepProblems.length";
const problems = () => page.evaluate("window.canalsweepProblems.concat()").then(
  (p) => p.concat(page.problems));
async function shot(name) {
  const png = await page.screenshot(path.join(outDir, name));
  const colours = await page.colours(png);
  console.log(`screenshot: ${path.join(outDir, name)} (${colours} colours)`);
  return colours;
}
async function touchDrag(from, to, steps, holdMs) {
  const point = (p) => [{ x: p[0], y: p[1], id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await page.call("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await page.call("Input.dispatchTouchEvent", {
      type: "touchMove", touchPoints: point([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]) });
    await sleep(30);
  }
  for (let held = 0; held < holdMs; held += 100) {
    await page.call("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(to) });
    await sleep(100);
  }
  await page.call("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

try {
  // 1. The autopilot wins level 1 on a notched phone.
  await page.phone(390, 844, 3, { top: 47, bottom: 34 });
  await page.call("Page.navigate", { url: server.base + "?autoplay&until-level=1&stats" });
  const started = Date.now();
  let playingColours = 0;
  let exit;
  while (Date.now() - started < winSeconds * 1000) {
    await sleep(1000);
    exit = await page.evaluate("window.canalsweepExit").catch(() => undefined);
    if (exit !== undefined || (await problems()).length) break;
    if (!playingColours && Date.now() - started > 25000) playingColours = await shot("level1-playing.png");
  }
  const title = await page.evaluate("document.title");
  const seconds = ((Date.now() - started) / 1000).toFixed(0);
  check(exit === 0 && title === "CanalSweep: reached level 1",
        `autopilot wins level 1 (exit ${exit}, title "${title}" after ${seconds} s)`);
  check(playingColours > 20, `the picture while playing is a picture (${playingColours} colours)`);
  const frames = JSON.parse(await page.evaluate("JSON.stringify(window.canalsweepFrames)"));
  console.log(`frames: ${frames.count}, mean interval ${(frames.total / Math.max(1, frames.count)).toFixed(2)} ms`);
  await shot("level1-won.png");
  await waitFor("navigator.serviceWorker.ready.then(() => true)", 60);
  const { installabilityErrors } = await page.call("Page.getInstallabilityErrors");
  check(installabilityErrors.length === 0,
        `Chromium finds the page installable (${JSON.stringify(installabilityErrors)})`);
  let p = await problems();
  check(p.length === 0, `no page error on the first visit (${p.join("; ")})`);
  if (exit !== 0) console.log(page.log.slice(-40).join("\n"));

  // 2. A smaller phone: a reload starts level 2, and a finger on the water steers the boat.
  await page.phone(360, 640, 2);
  page.problems.length = 0;
  await page.call("Page.navigate", { url: server.base });
  const level = await waitFor(`${running} && Module._canalsweep_level()`, 120);
  check(level === 2, `after a reload the level in play is level 2 (got ${level})`);
  await sleep(2000);
  const boat = () => page.evaluate("[Module._canalsweep_boat(0), Module._canalsweep_boat(1)]");
  const before = await boat();
  await touchDrag([180, 480], [180, 360], 10, 2500);
  await sleep(500);
  const after = await boat();
  const moved = Math.hypot(after[0] - before[0], after[1] - before[1]);
  check(moved > 1, `a touch drag moves the boat (${moved.toFixed(2)} units)`);
  await shot("level2-touch.png");

  // 3. Coins gained on level 2 (the B key's gift: in memory only, nothing writes them), then
  //    another tab is opened in front (the game's is hidden) and the game's tab is killed
  //    outright, as a phone may do to a tab in the background: no unload, nothing more runs.
  //    The coins are kept: they were written when the tab was hidden.
  const giftCoins = () => page.evaluate("Module._canalsweep_gift_coins(50)");
  const coins = "Module._canalsweep_coins()";
  await page.call("Page.navigate", { url: server.base });
  const startCoins = await waitFor(`${running} && ${coins} >= 0 && ${coins} + 1`, 120) - 1;
  await giftCoins();
  const gained = await waitFor(`${coins} > ${startCoins} && ${coins}`, 30);
  const game = page;
  page = await game.openTab();
  await sleep(1000);
  const [visibility, coinsHidden] = await game.evaluate(`[document.visibilityState, ${coins}]`);
  game.call("Page.crash").catch(() => {});  // never answered: the tab is gone
  await sleep(1000);
  await page.phone(360, 640, 2);
  await page.call("Page.navigate", { url: server.base });
  const kept = await waitFor(`${running} && ${coins} >= 0 && ${coins} + 1`, 120) - 1;
  check(visibility === "hidden" && gained > startCoins && kept === coinsHidden,
        `coins of a tab hidden and then killed are kept (${startCoins} -> ${gained}, ` +
        `${coinsHidden} when ${visibility}, ${kept} after the return)`);

  // 3b. So are coins gained right before leaving the page (pagehide).
  await giftCoins();
  const gained2 = await waitFor(`${coins} > ${kept} && ${coins}`, 30);
  await page.call("Page.navigate", { url: "about:blank" });
  await sleep(500);
  await page.call("Page.navigate", { url: server.base + "?autoplay" });
  const kept2 = await waitFor(`${running} && ${coins} >= 0 && ${coins} + 1`, 120) - 1;
  check(gained2 > kept && kept2 === gained2,
        `coins gained right before leaving the page are kept (${kept} -> ${gained2}, after return ${kept2})`);
  await shot("level2-returned.png");

  // 4. The WebGL context is lost and given back: play goes on, and the picture with it.
  await sleep(3000);
  const framesBefore = await page.evaluate("canalsweepFrames.count");
  await page.evaluate(`window.loseContext = document.getElementById("canvas").getContext("webgl2")
                       .getExtension("WEBGL_lose_context"); loseContext.loseContext(); true`);
  await sleep(1000);
  const warningsBefore = page.glWarnings;
  await page.evaluate("loseContext.restoreContext(); true");
  await sleep(4000);
  const restoredColours = await shot("context-restored.png");
  const framesAfter = await page.evaluate("canalsweepFrames.count");
  check(restoredColours > 20 && framesAfter > framesBefore + 30 && page.glWarnings === warningsBefore,
        `a lost context is rebuilt (${restoredColours} colours, ${framesAfter - framesBefore} frames, ` +
        `${page.glWarnings - warningsBefore} WebGL warnings after the restore)`);
  // 4b. The same with the sun's shadow map drawn: no warning while it draws, none after.
  const warningsBeforeMap = page.glWarnings;
  await page.call("Page.navigate", { url: server.base + "?autoplay&shadows=map" });
  await waitFor(running, 120);
  await sleep(4000);
  const mapColours = await shot("shadow-map.png");
  const mapFrames = await page.evaluate("canalsweepFrames.count");
  await page.evaluate(`window.loseContext = document.getElementById("canvas").getContext("webgl2")
                       .getExtension("WEBGL_lose_context"); loseContext.loseContext(); true`);
  await sleep(1000);
  await page.evaluate("loseContext.restoreContext(); true");
  await sleep(4000);
  const mapRestored = await shot("shadow-map-restored.png");
  const mapFramesAfter = await page.evaluate("canalsweepFrames.count");
  check(mapColours > 20 && mapRestored > 20 && mapFramesAfter > mapFrames + 30 &&
        page.glWarnings === warningsBeforeMap,
        `the shadow map draws and survives a lost context (${mapColours}/${mapRestored} colours, ` +
        `${mapFramesAfter - mapFrames} frames, ${page.glWarnings - warningsBeforeMap} WebGL warnings)`);
  p = await problems();
  check(p.length === 0, `no page error on the later visits (${p.join("; ")})`);

  // 5. Offline: the server is gone, the service worker serves the game.
  await server.stop();
  page.problems.length = 0;
  await page.call("Page.navigate", { url: server.base + "?frames=240" });
  const offline = await waitFor("window.canalsweepExit !== undefined && String(window.canalsweepExit)", 120);
  check(offline === "0", `offline the page loads from its cached copy and plays (exit ${offline})`);
  await shot("offline.png");

  // 6. A browser without WebGL 2 is told so on the page instead of a blank screen.
  const server2 = await startServer(root);
  const bare = await launch({ flags: ["--disable-webgl", "--disable-webgl2"] });
  await bare.call("Page.navigate", { url: server2.base });
  await sleep(3000);
  const why = await bare.evaluate(`document.getElementById("failure").style.display === "block" &&
                                   document.getElementById("why").textContent`);
  check(/WebGL 2/.test(why || ""), `without WebGL 2 the page says so ("${why}")`);
  await bare.close();
  await server2.stop();
} catch (e) {
  check(false, `browser test ran: ${e.stack || e}`);
  console.log(page.log.slice(-30).join("\n"));
  console.log(page.chromeLog());
}
clearTimeout(timer);
await page.close();
await server.stop();
console.log(`${failed ? 0 : 1} passed, ${failed ? 1 : 0} failed`);
process.exit(failed ? 1 : 0);

// Figures of the browser build, measured side by side in one run in headless Chromium at
// a phone's size: code size (gzip), bytes downloaded before the first frame and before
// the title can be tapped, time to the first frame on a throttled 4G connection against
// the bare SDL2 program built the same way, and the cost of a frame.
//   node bench/web/figures.mjs SITE_DIR BARE_DIR [ROUNDS]
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { launch, serve } from "../../tests/web/play.mjs";

const [site, bare] = [path.resolve(process.argv[2] || "build-web"), path.resolve(process.argv[3] || "build-web-obj/bench/web")];
const rounds = Number(process.argv[4] || 3);
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
// A phone's 4G as the DevTools protocol sets it: 9 Mbit/s down, 1.5 Mbit/s up, 60 ms latency.
const FOUR_G = { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };


const gz = (f) => zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length;
const brotli = (bytes) => zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } });
const br = (f) => (fs.existsSync(f + ".br") ? fs.statSync(f + ".br").size : brotli(fs.readFileSync(f)).length);
const kb = (n) => (n / 1024).toFixed(0) + " KB";
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };

// Opens a page in a fresh context, counting the bytes that arrive (as sent, compressed).
async function page(browser, url, throttle) {
  const context = await browser.createBrowserContext();
  const p = await context.newPage();
  await p.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()) + " Mobile" });
  const cdp = await p.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (throttle) await cdp.send("Network.emulateNetworkConditions", throttle);
  const counter = { bytes: 0, sound: 0 };
  const urls = new Map();
  cdp.on("Network.requestWillBeSent", (e) => urls.set(e.requestId, e.request.url));
  cdp.on("Network.loadingFinished", (e) => {
    counter.bytes += e.encodedDataLength;
    if (/audio\.data$|\/audio\//.test(urls.get(e.requestId) || "")) counter.sound += e.encodedDataLength;
  });
  await p.goto(url, { waitUntil: "domcontentloaded" });
  return { context, page: p, counter };
}

async function firstFrame(p, counter) {
  await p.waitForFunction(() => window.escapeRoom && escapeRoom.firstFrame !== null, { timeout: 120000, polling: 20 });
  return { ms: await p.evaluate(() => escapeRoom.firstFrame), bytes: counter.bytes };
}

async function main() {
  // The code may come in two parts: the first frame's and the rest.
  const rest = path.join(site, "escape-room.deferred.wasm");
  const restGz = fs.existsSync(rest) ? gz(rest) : 0, restBr = fs.existsSync(rest) ? br(rest) : 0;
  const sizes = { wasm: gz(path.join(site, "escape-room.wasm")) + restGz, js: gz(path.join(site, "escape-room.js")),
                  data: gz(path.join(site, "game.data")), datajs: gz(path.join(site, "game.data.js")) };
  // The bare program is sent as the game is: brotli made beside its code.
  for (const f of ["bare-web.wasm", "bare-web.js"]) fs.writeFileSync(path.join(bare, f + ".br"), brotli(fs.readFileSync(path.join(bare, f))));
  fs.copyFileSync(path.join(site, "art/shell/splash_bg." + (fs.existsSync(path.join(site, "art/shell/splash_bg.webp")) ? "webp" : "png")),
                  path.join(bare, "picture.png"));
  const game = await serve(site), bareServer = await serve(bare);
  const browser = await launch();
  const out = { game4g: [], bare4g: [], codeIn4g: [] };
  try {
    // Bytes and frame cost, unthrottled: from the boot splash, and on the title until its pictures are in.
    const boot = await page(browser, `${game.base}index.html?sw=0`);
    const boot1 = await firstFrame(boot.page, boot.counter);
    await boot.context.close();
    const title = await page(browser, `${game.base}index.html?sw=0&start-scene=vesktitle&script=-`);
    await firstFrame(title.page, title.counter);
    // Tappable: every picture the title asked for has arrived (sounds may still be coming).
    await title.page.waitForFunction(() => {
      const pictures = (paths) => [...(paths || [])].filter((p) => p.includes("/art/"));
      return pictures(Module.escapeRoomFetched).length > 0 && pictures(Module.escapeRoomFetches).length === 0;
    }, { timeout: 60000, polling: 20 });
    const tappable = title.counter.bytes, tappableSound = title.counter.sound;
    await title.page.evaluate(() => { escapeRoom.frameCosts = []; escapeRoom.frameTimes = []; });
    await new Promise((r) => setTimeout(r, 3000));
    const titleCosts = await title.page.evaluate(() => escapeRoom.frameCosts);
    const titleTimes = await title.page.evaluate(() => escapeRoom.frameTimes);
    // The room: its first view idle once its pictures are in, then turning from view to view.
    const send = (lines) => title.page.evaluate((ls) => { for (const l of ls) escapeRoom.send(l); }, lines);
    const lineCount = () => title.page.evaluate(() => escapeRoom.lines.length);
    let from = await lineCount();
    await send(["tap NewGame", "wait 2.5", "tap StoryClose", "wait 1", "tap HowtoClose", "wait 1", "buttons", "state"]);
    await title.page.waitForFunction((n) => escapeRoom.lines.slice(n).some((l) => l.startsWith('{"scene"')), { timeout: 120000, polling: 50 }, from);
    const turnsOnScreen = async () => {
      const n = await lineCount();
      await send(["buttons", "state"]);
      await title.page.waitForFunction((k) => escapeRoom.lines.slice(k).some((l) => l.startsWith('{"scene"')), { timeout: 60000, polling: 50 }, n);
      return (await title.page.evaluate((k) => escapeRoom.lines.slice(k), n))
        .filter((l) => l.startsWith('{"name"')).map((l) => JSON.parse(l).path).filter((p) => /TurnLeft$/.test(p));
    };
    const turns = await turnsOnScreen();
    await title.page.waitForFunction(() => ![...(Module.escapeRoomFetches || [])].some((p) => p.includes("/art/")),
                                     { timeout: 60000, polling: 50 });
    const costsFor = async (ms, during = async () => {}) => {
      await title.page.evaluate(() => { escapeRoom.frameCosts = []; escapeRoom.frameTimes = []; });
      const end = Date.now() + ms;
      await during();
      while (Date.now() < end) await new Promise((r) => setTimeout(r, 100));
      return title.page.evaluate(() => ({ costs: escapeRoom.frameCosts, times: escapeRoom.frameTimes }));
    };
    const roomIdle = await costsFor(8000);
    const roomTurning = await costsFor(10000, async () => {
      // Left round the room: each turn a new view, its pictures fetched and decoded.
      for (let i = 0; i < 4; i++) {
        const [left] = await turnsOnScreen();
        if (!left) break;
        await send([`tap ${left}`, "wait 1"]);
        await new Promise((r) => setTimeout(r, 1500));
      }
    });
    const roomErrors = (await title.page.evaluate(() => escapeRoom.lines)).filter((l) => l.startsWith("error:"));
    await title.context.close();

    // Time to the first frame on 4G, game and bare program in turns.
    for (let i = 0; i < rounds; i++) {
      const g = await page(browser, `${game.base}index.html?sw=0`, FOUR_G);
      out.game4g.push((await firstFrame(g.page, g.counter)).ms);
      // And when the rest of the code is in (the frames after the first wait for it).
      await g.page.waitForFunction(() => escapeRoom.codeIn !== null, { timeout: 120000, polling: 20 });
      out.codeIn4g.push(await g.page.evaluate(() => escapeRoom.codeIn));
      await g.context.close();
      const b = await page(browser, `${bareServer.base}bare.html`, FOUR_G);
      out.bare4g.push((await firstFrame(b.page, b.counter)).ms);
      await b.context.close();
    }
    const bareSizes = gz(path.join(bare, "bare-web.wasm")) + gz(path.join(bare, "bare-web.js"));
    console.log(`code (gzip -9): wasm ${kb(sizes.wasm)} + js ${kb(sizes.js)} = ${kb(sizes.wasm + sizes.js)}` +
                ` (content package ${kb(sizes.data)} + ${kb(sizes.datajs)}; bare program ${kb(bareSizes)})`);
    const firstBr = br(path.join(site, "escape-room.wasm")) + br(path.join(site, "escape-room.js"));
    const brSizes = firstBr + restBr;
    console.log(`code as sent (brotli 11): wasm + js ${kb(brSizes)}, of which before the first frame ${kb(firstBr)}` +
                ` (bare program ${kb(br(path.join(bare, "bare-web.wasm")) + br(path.join(bare, "bare-web.js")))})`);
    console.log(`downloaded before the first frame (boot splash): ${kb(boot1.bytes)}`);
    console.log(`downloaded before the title can be tapped (its pictures in): ${kb(tappable)}` +
                ` (of which sounds, the effects' package and music, arrived by then: ${kb(tappableSound)})`);
    console.log(`first frame on 4G (9/1.5 Mbit/s, 60 ms), median of ${rounds}: game ${median(out.game4g).toFixed(0)} ms,` +
                ` bare SDL2 ${median(out.bare4g).toFixed(0)} ms, ratio ${(median(out.game4g) / median(out.bare4g)).toFixed(2)}` +
                `  [game ${out.game4g.map((v) => v.toFixed(0)).join(", ")}; bare ${out.bare4g.map((v) => v.toFixed(0)).join(", ")}]`);
    console.log(`the whole code in on 4G, median: ${median(out.codeIn4g).toFixed(0)} ms` +
                `  [${out.codeIn4g.map((v) => v.toFixed(0)).join(", ")}]`);
    const gaps = (times) => times.slice(1).map((t, i) => t - times[i]);
    const cost = (name, c, times) => `${name} median ${median(c).toFixed(2)} ms, 95th ${pct(c, 0.95).toFixed(2)} ms` +
      ` (${c.length} frames, one every ${median(gaps(times)).toFixed(0)} ms)`;
    console.log("frame cost at 412 x 915 (DPR 2.625), the game's own work in a frame; the interval is the page's" +
                " frame loop with software WebGL:");
    console.log(`  ${cost("title", titleCosts, titleTimes)}`);
    console.log(`  ${cost("room, first view idle", roomIdle.costs, roomIdle.times)}`);
    console.log(`  ${cost("room, turning view to view", roomTurning.costs, roomTurning.times)}`);
    if (!turns.length || roomErrors.length) console.log(`  (room: turn buttons ${JSON.stringify(turns)}; ${roomErrors.join(" | ")})`);
  } finally {
    await browser.close();
    game.server.kill();
    bareServer.server.kill();
  }
}

main();

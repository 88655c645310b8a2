// Plays the browser build in headless Chromium at a phone's size, by touch: the three
// walkthroughs to their endings, the title's buttons, a save that survives a reload,
// sharing (the browser's sheet or a download), sound resumed by a touch, a hidden page as
// the app's pause, the no-connection window, and an offline reload through the offline worker.
//   node tests/web/play.mjs SITE_DIR [CASE...]      (exit 0 when every case passed)
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch as startBrowser } from "./browser.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, "../..");
const site = path.resolve(process.argv[2] || path.join(repo, "build-web"));
const only = process.argv.slice(3);
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const CANVAS = { width: 1080, height: 1920 };

export function serve(folder = site) {
  return new Promise((resolve, reject) => {
    const server = spawn("/usr/bin/python3", [path.join(repo, "tools/web/serve.py"), "--port", "0", folder],
                         { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.on("data", (d) => {
      const m = /at (http:\/\/\S+)/.exec(String(d));
      if (m) resolve({ server, base: m[1] });
    });
    server.on("exit", (code) => reject(new Error("server ended: " + code)));
  });
}

export async function launch(extra = []) {
  const args = [...extra, "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
                // sound held until the player touches the page, as a phone's browser does
                "--autoplay-policy=document-user-activation-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return startBrowser({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args });
}

// A fresh context (own storage and worker) with a phone's screen.
async function phonePage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()) + " Mobile" });
  page.on("pageerror", (e) => console.log("  page error: " + e.message));
  return { context, page };
}

async function waitFor(page, fn, arg, timeout = 60000) {
  await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
}

async function open(page, base, query) {
  await page.goto(`${base}index.html?${query}`, { waitUntil: "load" });
  await waitFor(page, () => window.escapeRoom && window.escapeRoom.firstFrame !== null);
}

// Live console: sends lines, then `state`, and returns what was printed until its answer.
async function console_(page, ...lines) {
  const from = await page.evaluate(() => escapeRoom.lines.length);
  for (const line of [...lines, "state"]) await page.evaluate((l) => escapeRoom.send(l), line);
  await waitFor(page, (n) => escapeRoom.lines.slice(n).some((l) => l.startsWith('{"scene"')) || escapeRoom.exitStatus !== null, from);
  const out = await page.evaluate((n) => escapeRoom.lines.slice(n), from);
  const error = out.find((l) => l.startsWith("error:"));
  if (error) throw new Error(error);
  return { out, state: JSON.parse(out.filter((l) => l.startsWith('{"scene"')).pop()) };
}

// Touches an object where a finger would: its canvas rectangle through the letterbox.
async function touch(page, name, { last = false } = {}) {
  const { out } = await console_(page, "buttons");
  const row = out.filter((l) => l.startsWith('{"name"')).map((l) => JSON.parse(l)).find((b) => b.name === name || b.path === name);
  if (!row) throw new Error(`no button ${name} on the screen`);
  const box = await page.evaluate(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                                          return { x: r.left, y: r.top, w: r.width, h: r.height }; });
  const s = Math.min(box.w / CANVAS.width, box.h / CANVAS.height);
  const ox = box.x + (box.w - CANVAS.width * s) / 2, oy = box.y + (box.h - CANVAS.height * s) / 2;
  const [x, y, w, h] = row.rect;
  const tap = page.touchscreen.tap(ox + (x + w / 2) * s, oy + (y + h / 2) * s);
  // A touch that opens a new tab is not acknowledged by the page it left.
  if (last) await Promise.race([tap.catch(() => {}), new Promise((r) => setTimeout(r, 2000))]);
  else await tap;
}

function expect(what, ok, detail = "") {
  if (!ok) throw new Error(`expected ${what}${detail ? ": " + detail : ""}`);
}

// From the title by touch into the room, its first windows closed.
async function intoTheRoom(page) {
  await touch(page, "NewGame");
  await console_(page, "wait 2.5", "expect scene veskroom1", "tap StoryClose", "wait 1", "tap HowtoClose", "wait 1");
}

// What the page's browser offers for sharing: a sheet that takes the picture, one the
// player closes, one the browser refuses, or none. Calls are kept in window.sharedFiles.
function shareSheet(kind) {
  window.sharedFiles = [];
  if (kind === "none") {
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;
    return;
  }
  navigator.canShare = (data) => !!(data && data.files && data.files.length);
  navigator.share = async (data) => {
    const file = data.files[0];
    const head = Array.from(new Uint8Array(await file.slice(0, 8).arrayBuffer()));
    window.sharedFiles.push({ title: data.title, text: data.text, name: file.name, type: file.type, size: file.size, head });
    if (kind === "closed") throw new DOMException("the player closed the sheet", "AbortError");
    if (kind === "refused") throw new DOMException("not allowed", "NotAllowedError");
  };
}

const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const isPng = (bytes) => PNG.every((b, i) => bytes[i] === b);

// Downloads of a context, kept in a folder of their own; resolves to their bytes.
async function downloads(browser, context) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "escape-room-downloads-"));
  const done = [];
  const progress = (e) => {
    const file = path.join(folder, e.guid);
    if (e.state === "completed" && fs.existsSync(file)) done.push(fs.readFileSync(file));
  };
  browser.connection.on("Browser.downloadProgress", progress);
  await browser.connection.send("Browser.setDownloadBehavior",
                                { behavior: "allowAndName", browserContextId: context.id, downloadPath: folder, eventsEnabled: true });
  return { done, remove: () => { browser.connection.off("Browser.downloadProgress", progress); fs.rmSync(folder, { recursive: true, force: true }); } };
}

const cases = {
  async walkthroughs(browser, base) {
    for (const n of [1, 2, 3]) {
      const { context, page } = await phonePage(browser);
      await open(page, base, `script=walkthroughs/ending${n}.txt&start-scene=vesktitle&sw=0`);
      await waitFor(page, () => escapeRoom.exitStatus !== null, null, 180000);
      const { status, lines } = await page.evaluate(() => ({ status: escapeRoom.exitStatus, lines: escapeRoom.lines }));
      expect(`walkthrough ${n} to exit 0`, status === 0, lines.filter((l) => l.includes("error")).join(" | "));
      await context.close();
    }
  },

  async boot_in_two_parts(browser, base) {
    // A player's boot: the first frame comes from the first part of the code, which runs
    // the boot alone; a touch before the rest is in (slow here) fetches it there and then,
    // and the frames go on once it is in.
    const { context, page } = await phonePage(browser);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
                   { offline: false, latency: 40, downloadThroughput: 300e3, uploadThroughput: 300e3 });
    await open(page, base, "sw=0");
    const early = await page.evaluate(() => ({ codeIn: escapeRoom.codeIn, twoParts: !rest.in, reached: rest.calledEarly }));
    expect("the first frame before the rest of the code", early.twoParts && early.codeIn === null, JSON.stringify(early));
    expect("the boot ran in the first part alone", early.reached === null, JSON.stringify(early));
    await page.touchscreen.tap(200, 450);
    await waitFor(page, () => escapeRoom.codeIn !== null);
    const frames = await page.evaluate(() => escapeRoom.frameCosts.length);
    await waitFor(page, (n) => escapeRoom.frameCosts.length > n + 30, frames);
    const after = await page.evaluate(() => ({ first: escapeRoom.firstFrame, codeIn: escapeRoom.codeIn, lines: escapeRoom.lines }));
    expect("the rest of the code taken in after the first frame", after.codeIn >= after.first, JSON.stringify(after.codeIn));
    expect("no error on the way", !after.lines.some((l) => /^escape-room: error|Aborted|stopped/.test(l)), after.lines.join(" | "));
    await context.close();
  },

  async no_webgl_message(browser, base) {
    // A browser without WebGL gets the page's message, and the game is not started.
    const plain = await launch(["--disable-3d-apis"]);
    try {
      const { page } = await phonePage(plain);
      await page.goto(`${base}index.html?sw=0`, { waitUntil: "load" });
      await waitFor(page, () => document.getElementById("cover").classList.contains("failed"));
      const text = await page.evaluate(() => document.getElementById("status").textContent);
      expect("the page says WebGL is missing", /WebGL/.test(text), text);
      await new Promise((r) => setTimeout(r, 1000));
      expect("the game was not started", await page.evaluate(() => escapeRoom.firstFrame === null && escapeRoom.lines.length === 0));
    } finally {
      await plain.close();
    }
  },

  async title_buttons_by_touch(browser, base) {
    const { context, page } = await phonePage(browser);
    await open(page, base, "script=-&start-scene=vesktitle&sw=0");
    const tabs = [];
    context.on("targetcreated", (t) => tabs.push(t));
    // The link's new tab takes the focus: the page is brought back to the front after it.
    await touch(page, "PrivacyPolicy", { last: true });
    await page.bringToFront();
    const { out } = await console_(page, "frames 2", "urls");
    const urls = JSON.parse(out.find((l) => l.startsWith("[")) || "[]");
    expect("the privacy policy link opened", urls.length === 1 && /^https?:/.test(urls[0]), JSON.stringify(urls));
    const tabUrls = tabs.map((t) => t.url());
    expect("a new tab for the link", tabUrls.includes(urls[0]), JSON.stringify(tabUrls));
    // Back from the tab, the game shows an interstitial: its close button is at the top
    // right, an eighth of the screen's width wide, a quarter of that in from the edges.
    const { out: ads } = await console_(page, "frames 2", "ads");
    const shown = JSON.parse(ads.find((l) => l.startsWith("[")) || "[]").filter((l) => l.startsWith("interstitial_show"));
    if (shown.length) {
      const w = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().width);
      await page.touchscreen.tap(w - (w / 8) * 0.75, (w / 8) * 0.75);
      const { out: after } = await console_(page, "frames 2", "ads");
      expect("the interstitial closed by its button", after.some((l) => l.includes('"closed #')), after.join(" | "));
    }
    await touch(page, "NewGame");
    const { state } = await console_(page, "wait 2.5");
    expect("a new game in the room", state.scene === "veskroom1", JSON.stringify(state));
    await context.close();
  },

  async save_reload_continue(browser, base) {
    const { context, page } = await phonePage(browser);
    await open(page, base, "script=-&start-scene=vesktitle&sw=0");
    await intoTheRoom(page);
    const script = fs.readFileSync(path.join(site, "walkthroughs/ending1.txt"), "utf8").split("\n");
    // The walkthrough's own lines from the room's first view to its first pickup, close-up closed.
    const from = script.findIndex((l) => l.startsWith("tap HowtoClose")) + 1;
    const picked = script.findIndex((l) => l.includes("Item6get1vesk"));
    const to = script.findIndex((l, i) => i > picked && l.includes("ITEM_CLOSE")) + 2;
    const steps = script.slice(from, to).filter((l) => l.trim() && !l.startsWith("#"));
    // The room's save button, then what the page has written into the browser's storage.
    const { state: before } = await console_(page, ...steps, "call MovesVesk.Save", "frames 2");
    expect("the first item picked up", before.flags.includes(6), JSON.stringify(before));
    await page.reload({ waitUntil: "load" });
    await waitFor(page, () => window.escapeRoom && window.escapeRoom.firstFrame !== null);
    const { state: fresh } = await console_(page, "frames 2");
    expect("the title after a reload", fresh.scene === "vesktitle", JSON.stringify(fresh));
    await touch(page, "Continue");
    const { state: after } = await console_(page, "wait 2.5");
    expect("the saved game continued", after.scene === "veskroom1", JSON.stringify(after));
    expect("the flags restored", before.flags.every((f) => after.flags.includes(f)),
           `${JSON.stringify(before.flags)} -> ${JSON.stringify(after.flags)}`);
    await context.close();
  },

  async share_sheet_or_download(browser, base) {
    // The room's menu, by touch: Share takes the screen a second later and hands it on.
    const sheets = [
      { kind: "taken", shared: 1, downloaded: 0, notice: "Shared through the browser" },
      { kind: "closed", shared: 1, downloaded: 0, notice: "Shared through the browser" },
      { kind: "refused", shared: 1, downloaded: 1, notice: "Shared through the browser" },
      { kind: "none", shared: 0, downloaded: 1, notice: "to your downloads" },
    ];
    for (const sheet of sheets) {
      const { context, page } = await phonePage(browser);
      const saved = await downloads(browser, context);
      try {
        await page.evaluateOnNewDocument(shareSheet, sheet.kind);
        await open(page, base, "script=-&start-scene=vesktitle&sw=0");
        await intoTheRoom(page);
        await touch(page, "MenuButton");
        await console_(page, "wait 1");
        await touch(page, "MenuShare");
        const { out } = await console_(page, "wait 1.5", "shares");
        const rows = JSON.parse(out.find((l) => l.startsWith("[")) || "[]");
        expect(`${sheet.kind}: one share told to the player`, rows.length === 1 && rows[0].notice.includes(sheet.notice),
               JSON.stringify(rows));
        await new Promise((r) => setTimeout(r, 1000));
        const shared = await page.evaluate(() => window.sharedFiles);
        expect(`${sheet.kind}: the sheet offered ${sheet.shared} time(s)`, shared.length === sheet.shared, JSON.stringify(shared));
        for (const f of shared)
          expect(`${sheet.kind}: a PNG picture on the sheet, with the store's address`,
                 f.type === "image/png" && f.size > 1000 && isPng(f.head) && /^https?:/.test(f.text), JSON.stringify(f));
        const until = Date.now() + (sheet.downloaded ? 10000 : 0);
        while (saved.done.length < sheet.downloaded && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
        expect(`${sheet.kind}: ${sheet.downloaded} download(s)`, saved.done.length === sheet.downloaded, String(saved.done.length));
        for (const bytes of saved.done) expect(`${sheet.kind}: the download is a PNG picture`, isPng(bytes) && bytes.length > 1000);
      } finally {
        saved.remove();
        await context.close();
      }
    }
  },

  async sound_resumes_on_touch(browser, base) {
    const { context, page } = await phonePage(browser);
    await open(page, base, "script=-&start-scene=vesktitle&sw=0");
    await waitFor(page, () => window.Module && Module.SDL2 && Module.SDL2.audioContext);
    const state = () => page.evaluate(() => Module.SDL2.audioContext.state);
    expect("sound held until the first touch", (await state()) === "suspended", await state());
    await touch(page, "NewGame");
    await waitFor(page, () => Module.SDL2.audioContext.state === "running", null, 10000);
    // Some phones suspend it again when the page comes back: the next touch resumes it.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    await console_(page, "wait 2.5", "expect scene veskroom1");
    expect("sound suspended from outside", (await state()) === "suspended", await state());
    await touch(page, "StoryClose");
    await waitFor(page, () => Module.SDL2.audioContext.state === "running", null, 10000);
    await context.close();
  },

  async hidden_page_pauses(browser, base) {
    const { context, page } = await phonePage(browser);
    await open(page, base, "script=-&start-scene=vesktitle&sw=0");
    await intoTheRoom(page);
    // The page's visibility as a phone changes it (another app, the screen off), and back.
    // A hidden page gets no more frames: the frame loop stops before the page hides and
    // starts again once it shows. So the pause must come from the page's own handler, at
    // once; the window library's handler only queues an event for a frame that never runs.
    const visibility = (hidden) => page.evaluate((h) => {
      if (h) Module.pauseMainLoop();
      Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
      const paused = Module._escape_room_paused();
      if (!h) Module.resumeMainLoop();
      return paused;
    }, hidden);
    await console_(page, "expect paused no");
    expect("the game paused as the page hid, with no frame after", (await visibility(true)) === 1);
    await new Promise((r) => setTimeout(r, 300));
    expect("the game still paused while hidden", (await page.evaluate(() => Module._escape_room_paused())) === 1);
    await visibility(false);
    await console_(page, "frames 2", "expect paused no", "expect scene veskroom1");
    await context.close();
  },

  async offline_window(browser, base) {
    const { context, page } = await phonePage(browser);
    await open(page, base, "script=-&start-scene=vesktitle&sw=0");
    await console_(page, "frames 2", "expect hidden NetworkWindow");
    await page.setOfflineMode(true);
    await waitFor(page, () => navigator.onLine === false);
    // The game looks at the network once a second.
    await console_(page, "wait 1.5", "expect visible NetworkWindow");
    await page.setOfflineMode(false);
    await waitFor(page, () => navigator.onLine === true);
    await console_(page, "wait 1.5", "expect hidden NetworkWindow");
    await context.close();
  },

  async offline_reload_with_worker(browser, base) {
    const { context, page } = await phonePage(browser);
    await open(page, base, "script=-&start-scene=vesktitle");
    // The worker has cached the code once it is active, and takes the open page over.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, null, 20000);
    await intoTheRoom(page);
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await waitFor(page, () => window.escapeRoom && window.escapeRoom.firstFrame !== null);
    await touch(page, "NewGame");
    const { state } = await console_(page, "wait 2.5", "expect scene veskroom1", "tap StoryClose", "wait 1",
                                      "expect visible NetworkWindow");
    expect("the room offline", state.scene === "veskroom1", JSON.stringify(state));
    const missing = await page.evaluate(() => escapeRoom.lines.filter((l) => l.includes("placeholder")));
    expect("every picture shown came from the worker's cache", missing.length === 0, missing.join(" | "));
    await context.close();
  },
};

async function main() {
  const { server, base } = await serve();
  const browser = await launch();
  let failed = 0;
  try {
    for (const [name, run] of Object.entries(cases)) {
      if (only.length && !only.includes(name)) continue;
      const t0 = Date.now();
      try {
        await run(browser, base);
        console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      } catch (e) {
        failed++;
        console.log(`FAIL ${name}: ${e.message}`);
      }
    }
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(failed ? 1 : 0);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();

// Plays the browser build in headless Chromium at a phone's size, by touch: the three
// walkthroughs to their endings, the title's buttons, a save that survives a reload, the
// no-connection window, and an offline reload through the offline worker.
//   node tests/web/play.mjs SITE_DIR [CASE...]      (exit 0 when every case passed)
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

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

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "escape-room-chromium-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
                "--autoplay-policy=user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
                                           headless: true, userDataDir: profile, args });
  browser.once("disconnected", () => { try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch {} });
  return browser;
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

  async title_buttons_by_touch(browser, base) {
    const { context, page } = await phonePage(browser);
    await open(page, base, "script=-&start-scene=vesktitle&sw=0");
    const tabs = [];
    context.on("targetcreated", (t) => tabs.push(t.url()));
    // The link's new tab takes the focus: the page is brought back to the front after it.
    await touch(page, "PrivacyPolicy", { last: true });
    await page.bringToFront();
    const { out } = await console_(page, "frames 2", "urls");
    const urls = JSON.parse(out.find((l) => l.startsWith("[")) || "[]");
    expect("the privacy policy link opened", urls.length === 1 && /^https?:/.test(urls[0]), JSON.stringify(urls));
    expect("a new tab for the link", tabs.some((u) => u === urls[0] || u.startsWith("about:blank") || /^https?:/.test(u)), JSON.stringify(tabs));
    await touch(page, "NewGame");
    const { state } = await console_(page, "wait 2.5");
    expect("a new game in the room", state.scene === "veskroom1", JSON.stringify(state));
    await context.close();
  },

  async save_reload_continue(browser, base) {
    const { context, page } = await phonePage(browser);
    await open(page, base, "script=-&start-scene=vesktitle&sw=0");
    await touch(page, "NewGame");
    await console_(page, "wait 2.5", "expect scene veskroom1", "tap StoryClose", "wait 1", "tap HowtoClose", "wait 1");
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
    await touch(page, "NewGame");
    await console_(page, "wait 2.5", "expect scene veskroom1", "tap StoryClose", "wait 1", "tap HowtoClose", "wait 1");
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

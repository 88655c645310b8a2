// Records which functions the boot runs up to its first frame: the site built with the
// recording copy of the code is opened in headless Chromium at a phone's size, and the
// record is written for the cut of the code in two (scripts/web.sh).
//   node tools/web/start_profile.mjs SITE_DIR PROFILE_FILE
import fs from "node:fs";
import { launch, serve } from "../../tests/web/play.mjs";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node tools/web/start_profile.mjs SITE_DIR PROFILE_FILE");
  process.exit(2);
}
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };

async function main() {
  const { server, base } = await serve(site);
  const browser = await launch();
  try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({ viewport: PHONE, userAgent: (await browser.userAgent()) + " Mobile" });
    // The frame loop stops at the first frame, so that the record holds the boot up to it
    // and nothing after (the page holds the frames after it until the rest is in).
    const cdp = await page.createCDPSession();
    await cdp.send("Page.enable");
    await cdp.send("Page.addScriptToEvaluateOnNewDocument", { source: `
      Object.defineProperty(window, "Module", { configurable: true, get() { return this.__module; }, set(m) {
        const shown = m.escapeRoomFrame;
        m.escapeRoomFrame = function (ms) { if (m.pauseMainLoop) m.pauseMainLoop(); return shown.call(this, ms); };
        this.__module = m;
      } });` });
    await page.goto(`${base}index.html?sw=0`, { waitUntil: "load" });
    await page.waitForFunction(() => window.escapeRoom && (escapeRoom.firstFrame !== null || escapeRoom.exitStatus !== null),
                               { timeout: 120000, polling: 20 });
    const record = await page.evaluate(() => {
      if (escapeRoom.exitStatus !== null) return { error: "the game ended: " + escapeRoom.lines.join(" | ") };
      const write = Module.asm && Module.asm.__write_profile;
      if (!write) return { error: "this code records nothing (not linked to be cut)" };
      const size = write(0, 0);
      const at = Module._malloc(size);
      write(at, size);
      const bytes = Array.from(HEAPU8.subarray(at, at + size));
      Module._free(at);
      return { bytes };
    });
    if (record.error) throw new Error(record.error);
    fs.writeFileSync(out, Buffer.from(record.bytes));
    console.log(`start profile: ${record.bytes.length} bytes`);
  } finally {
    await browser.close();
    server.kill();
  }
}

main().catch((e) => {
  console.error("start_profile: " + e.message);
  process.exit(1);
});

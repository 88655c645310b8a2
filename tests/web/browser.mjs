// Drives Debian's chromium through its DevTools protocol over a pipe: the few calls the
// browser test and the web figures make (contexts, pages at a phone's size, touches,
// script in the page, network conditions), with nothing to install beyond chromium and node.
import { spawn } from "node:child_process";
import { EventEmitter } from "node:events";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

// One protocol session: the browser's own, or a page's (attached with flatten).
class Session extends EventEmitter {
  constructor(connection, id) {
    super();
    this.connection = connection;
    this.id = id;
  }
  send(method, params = {}) { return this.connection.send(method, params, this.id); }
}

// Messages are JSON, each ended by a NUL byte, on the child's descriptors 3 (in) and 4 (out).
class Connection extends Session {
  constructor(input, output) {
    super(null, undefined);
    this.connection = this;
    this.input = input;
    this.next = 1;
    this.waiting = new Map();
    this.sessions = new Map();
    this.closed = false;
    let buffered = "";
    output.on("data", (chunk) => {
      buffered += chunk.toString("utf8");
      let end;
      while ((end = buffered.indexOf("\0")) >= 0) {
        const message = buffered.slice(0, end);
        buffered = buffered.slice(end + 1);
        this.dispatch(JSON.parse(message));
      }
    });
    output.on("close", () => this.shut(new Error("the browser went away")));
  }

  send(method, params = {}, sessionId) {
    if (this.closed) return Promise.reject(new Error(`${method}: the browser went away`));
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.input.write(JSON.stringify(message) + "\0");
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    if (message.method === "Target.attachedToTarget") {
      const { sessionId, targetInfo } = message.params;
      this.sessions.set(sessionId, new Session(this, sessionId));
      this.sessions.get(sessionId).type = targetInfo.type;
    }
    const target = message.sessionId ? this.sessions.get(message.sessionId) : this;
    if (target) target.emit(message.method, message.params);
    if (message.method === "Target.detachedFromTarget") this.sessions.delete(message.params.sessionId);
  }

  shut(error) {
    if (this.closed) return;
    this.closed = true;
    for (const call of this.waiting.values()) call.reject(error);
    this.waiting.clear();
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function expression(fn, args) {
  return typeof fn === "string" ? fn : `(${fn})(...${JSON.stringify(args)})`;
}

class Page extends EventEmitter {
  constructor(session) {
    super();
    this.session = session;
    this.offline = false;
    this.workers = new Set();  // the page's workers: they go offline with it
    session.on("Runtime.exceptionThrown", (e) =>
      this.emit("pageerror", new Error(e.exceptionDetails.exception?.description || e.exceptionDetails.text)));
    session.on("Target.attachedToTarget", ({ sessionId }) => {
      const worker = session.connection.sessions.get(sessionId);
      if (!worker) return;
      this.workers.add(worker);
      const ready = [worker.send("Network.enable")];
      if (this.offline) ready.push(worker.send("Network.emulateNetworkConditions", Page.conditions(true)));
      ready.push(worker.send("Runtime.runIfWaitingForDebugger"));
      Promise.all(ready).catch(() => {});
    });
    session.on("Target.detachedFromTarget", ({ sessionId }) => {
      for (const w of this.workers) if (w.id === sessionId) this.workers.delete(w);
    });
    this.touchscreen = {
      tap: async (x, y) => {
        await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
        await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      },
    };
  }

  static conditions(offline) {
    return { offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
  }

  async start() {
    await Promise.all([this.session.send("Page.enable"), this.session.send("Runtime.enable"),
                       this.session.send("Network.enable"),
                       this.session.send("Target.setAutoAttach", { autoAttach: true, waitForDebuggerOnStart: true, flatten: true })]);
  }

  createCDPSession() { return this.session; }

  async emulate({ viewport, userAgent }) {
    await this.session.send("Emulation.setDeviceMetricsOverride", {
      width: viewport.width, height: viewport.height, deviceScaleFactor: viewport.deviceScaleFactor,
      mobile: !!viewport.isMobile, screenOrientation: { angle: 0, type: "portraitPrimary" } });
    await this.session.send("Emulation.setTouchEmulationEnabled", { enabled: !!viewport.hasTouch, maxTouchPoints: 1 });
    if (userAgent) await this.session.send("Emulation.setUserAgentOverride", { userAgent });
  }

  event(name) { return new Promise((resolve) => this.session.once(name, resolve)); }

  async goto(url, { waitUntil = "load" } = {}) {
    const done = this.event(waitUntil === "load" ? "Page.loadEventFired" : "Page.domContentEventFired");
    const r = await this.session.send("Page.navigate", { url });
    if (r.errorText) throw new Error(`${url}: ${r.errorText}`);
    await done;
  }

  async reload({ waitUntil = "load" } = {}) {
    const done = this.event(waitUntil === "load" ? "Page.loadEventFired" : "Page.domContentEventFired");
    await this.session.send("Page.reload", {});
    await done;
  }

  async evaluate(fn, ...args) {
    const r = await this.session.send("Runtime.evaluate",
                                      { expression: expression(fn, args), awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
    return r.result.value;
  }

  // Polls until `fn` is true in the page; a page that is between documents counts as false.
  async waitForFunction(fn, { timeout = 30000, polling = 50 } = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      try {
        if (await this.evaluate(fn, ...args)) return;
      } catch (e) {
        if (this.session.connection.closed) throw e;
      }
      if (Date.now() > until) throw new Error(`waited ${timeout} ms for ${String(fn).slice(0, 120)}`);
      await sleep(polling);
    }
  }

  evaluateOnNewDocument(fn, ...args) {
    return this.session.send("Page.addScriptToEvaluateOnNewDocument", { source: expression(fn, args) });
  }

  async setOfflineMode(offline) {
    this.offline = offline;
    await Promise.all([this.session, ...this.workers].map((s) =>
      s.send("Network.emulateNetworkConditions", Page.conditions(offline)).catch(() => {})));
  }

  bringToFront() { return this.session.send("Page.bringToFront"); }
}

class Context extends EventEmitter {
  constructor(browser, id) {
    super();
    this.browser = browser;
    this.id = id;
  }

  async newPage() {
    const connection = this.browser.connection;
    const { targetId } = await connection.send("Target.createTarget", { url: "about:blank", browserContextId: this.id });
    const { sessionId } = await connection.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(connection.sessions.get(sessionId));
    await page.start();
    return page;
  }

  close() { return this.browser.connection.send("Target.disposeBrowserContext", { browserContextId: this.id }); }
}

class Browser extends EventEmitter {
  constructor(child, connection) {
    super();
    this.child = child;
    this.connection = connection;
    this.contexts = new Map();
    // A new tab's address is filled in after it is created: url() gives the latest.
    const targets = new Map();
    connection.on("Target.targetInfoChanged", ({ targetInfo }) => targets.set(targetInfo.targetId, targetInfo));
    connection.on("Target.targetCreated", ({ targetInfo }) => {
      targets.set(targetInfo.targetId, targetInfo);
      const context = this.contexts.get(targetInfo.browserContextId);
      if (context) context.emit("targetcreated", { url: () => targets.get(targetInfo.targetId).url });
    });
    child.once("exit", () => {
      connection.shut(new Error("the browser ended"));
      this.emit("disconnected");
    });
  }

  async createBrowserContext() {
    const { browserContextId } = await this.connection.send("Target.createBrowserContext", {});
    const context = new Context(this, browserContextId);
    this.contexts.set(browserContextId, context);
    return context;
  }

  async userAgent() { return (await this.connection.send("Browser.getVersion")).userAgent; }

  async close() {
    if (this.child.exitCode !== null) return;
    const ended = new Promise((r) => this.child.once("exit", r));
    this.connection.send("Browser.close").catch(() => {});
    const late = setTimeout(() => this.child.kill("SIGKILL"), 5000);
    await ended;
    clearTimeout(late);
  }
}

// Starts the browser headless with a profile of its own, removed when it ends.
export async function launch({ executablePath = "/usr/bin/chromium", args = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "escape-room-chromium-"));
  const flags = ["--headless", "--remote-debugging-pipe", `--user-data-dir=${profile}`, "--no-default-browser-check",
                 "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows",
                 "--disable-renderer-backgrounding", "--disable-hang-monitor", "--disable-prompt-on-repost",
                 "--password-store=basic", "--use-mock-keychain", "--hide-scrollbars", "--mute-audio", ...args, "about:blank"];
  const child = spawn(executablePath, flags, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let log = "";
  child.stderr.on("data", (d) => { log = (log + d).slice(-4000); });
  const connection = new Connection(child.stdio[3], child.stdio[4]);
  const browser = new Browser(child, connection);
  browser.once("disconnected", () => { try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch {} });
  try {
    await Promise.race([connection.send("Target.setDiscoverTargets", { discover: true }),
                        sleep(30000).then(() => { throw new Error("no answer in 30 s"); })]);
  } catch (e) {
    child.kill("SIGKILL");
    throw new Error(`${executablePath} did not start: ${e.message}\n${log}`);
  }
  return browser;
}

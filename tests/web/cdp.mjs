// A small Chrome DevTools Protocol client over Node's WebSocket: enough to start headless
// Chromium, open a page, evaluate script in it, dispatch touches and take screenshots.
import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

// profile: the user data folder to start with (a browser restart reopens the same one); without
// it a fresh folder is made, and removed on close unless close({keepProfile: true}).
export async function launchChromium(executable, {width, height, profile: given = null}) {
  const profile = given ?? mkdtempSync(join(tmpdir(), 'pahpad-chromium-'));
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--autoplay-policy=no-user-gesture-required', '--remote-debugging-port=0',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`, 'about:blank',
  ];
  // Chromium refuses to start as root without this; ordinary users keep its sandbox.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  // A test killed on its timeout must not leave a browser behind burning the machine: Chromium
  // gets SIGKILL when this process dies (setpriv, where there is one), and runs in a process group
  // of its own so that closing takes its helper processes too.
  const orphanGuard = existsSync('/usr/bin/setpriv') ? ['/usr/bin/setpriv', '--pdeathsig', 'KILL', '--'] : [];
  const command = [...orphanGuard, executable, ...args];
  const proc = spawn(command[0], command.slice(1), {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Chromium did not start:\n' + text)), 120000);
    proc.stderr.on('data', (chunk) => {
      text += chunk;
      const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    proc.on('exit', (code) => reject(new Error(`Chromium exited with ${code}:\n${text}`)));
  });
  const browser = await Connection.open(endpoint);
  browser.profile = profile;
  // keepProfile: Chromium is asked to quit as a user would, so that what it keeps (storage, the
  // service worker) is on disk for the next start; otherwise it is killed and its folder removed.
  browser.close = async ({keepProfile = false} = {}) => {
    const exited = new Promise((r) => proc.exitCode !== null ? r() : proc.once('exit', r));
    if (keepProfile) {
      browser.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => { try { process.kill(-proc.pid, 'SIGKILL'); } catch {} }, 20000);
      await exited;
      clearTimeout(timer);
      try { process.kill(-proc.pid, 'SIGKILL'); } catch {}  // helpers left behind
      return;
    }
    try { process.kill(-proc.pid, 'SIGKILL'); } catch { proc.kill('SIGKILL'); }
    await exited;
    try { rmSync(profile, {recursive: true, force: true}); } catch {}  // Chromium may still be writing
  };
  return browser;
}

export class Connection {
  static open(url) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(url);
      ws.onopen = () => resolve(new Connection(ws));
      ws.onerror = (e) => reject(new Error('DevTools connection failed: ' + e.message));
    });
  }

  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.onmessage = (event) => {
      const msg = JSON.parse(event.data);
      if (msg.id && this.pending.has(msg.id)) {
        const {resolve, reject, method} = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of this.listeners) l(msg);
      }
    };
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const msg = {id, method, params};
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, {resolve, reject, method});
      this.ws.send(JSON.stringify(msg));
    });
  }

  on(listener) {
    this.listeners.push(listener);
  }

  // A new tab with its own session.
  async newPage(width, height) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width, height, deviceScaleFactor: 1, mobile: true, screenOrientation: {type: 'portraitPrimary', angle: 0}});
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    return page;
  }
}

export class Page {
  constructor(connection, sessionId, targetId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    connection.on((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled')
        this.console.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
      if (msg.method === 'Runtime.exceptionThrown')
        this.console.push('exception: ' + (msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
    });
  }

  send(method, params = {}) {
    return this.connection.send(method, params, this.sessionId);
  }

  async navigate(url) {
    await this.send('Page.navigate', {url});
  }

  async close() {
    await this.connection.send('Target.closeTarget', {targetId: this.targetId});
  }

  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error('page: ' + (r.exceptionDetails.exception?.description ?? r.exceptionDetails.text));
    return r.result.value;
  }

  // The game's state (what --dump-state prints), or null before the game runs.
  async state() {
    const json = await this.evaluate(
        "typeof Module !== 'undefined' && Module._pahpad_state && Module.pahpadStarted ? Module.UTF8ToString(Module._pahpad_state()) : ''");
    return json ? JSON.parse(json) : null;
  }

  // type: touchStart | touchMove | touchEnd; x, y in CSS pixels from the top left.
  async touch(type, x, y, id = 0) {
    const touchPoints = type === 'touchEnd' ? [] : [{x, y, id, radiusX: 4, radiusY: 4, force: 1}];
    await this.send('Input.dispatchTouchEvent', {type, touchPoints});
  }

  async screenshot() {
    const {data} = await this.send('Page.captureScreenshot', {format: 'png'});
    return Buffer.from(data, 'base64');
  }
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function waitFor(what, predicate, timeoutMs, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(everyMs);
  }
}

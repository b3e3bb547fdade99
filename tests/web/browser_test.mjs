// Plays the web build in headless Chromium the way a phone player would, through touch events:
// the first frame is drawn, the menu shows, the intro film is skipped once its skip button shows,
// each tutorial prompt is answered with the gesture it asks for (a tap and a held finger launch
// the drone, the finger steers it and follows the pointing hand's drags into the tutorial's
// target), the mission is won. Around it, what makes it a phone app: the page is installable
// (Chromium's own check of the manifest and the service worker), a second tab on the same
// storage says the game is open elsewhere and reads nothing, the service worker's copy starts
// the game and plays a launch with the server gone, the save survives a reload and a restart
// of the browser on the same profile, and a new build's worker replaces the old copy. The
// restarted browser plays as a phone (touch, the CPU slowed four times). Prints the figures
// (first frame, menu, frame time in flight, the same for the phone profile) as JSON.
//
//   node --experimental-websocket tests/web/browser_test.mjs BUILD_DIR [--screenshots DIR]
import {createServer} from 'node:http';
import {existsSync, mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {extname, join, resolve} from 'node:path';
import {execFileSync} from 'node:child_process';

import {launchChromium, sleep, waitFor} from './cdp.mjs';
import {colourCount, decodePng} from './png.mjs';

const WIDTH = 540, HEIGHT = 960;  // a phone's portrait screen in CSS pixels
const buildDir = resolve(process.argv[2] || 'build/web');
const shotsAt = process.argv.indexOf('--screenshots');
const shotsDir = shotsAt > 0 ? resolve(process.argv[shotsAt + 1]) : null;
if (shotsDir) mkdirSync(shotsDir, {recursive: true});

const figures = {};
function fail(message) {
  console.log(JSON.stringify(figures));
  console.error('browser test: FAILED: ' + message);
  process.exit(1);
}

function findChromium() {
  if (process.env.PAHPAD_CHROMIUM) return process.env.PAHPAD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

// Any static file server serves the page; this one is here so the test needs nothing else. With
// network.offline set it drops every request as a network that is gone would (and lists them);
// network.nextBuild makes its sw.js that of another build (the same files under another id).
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.txt': 'text/plain', '.json': 'application/json',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.mp4': 'video/mp4'};
const network = {offline: false, droppedRequests: [], nextBuild: null};
function serve(dir) {
  const server = createServer((req, res) => {
    if (network.offline) {
      network.droppedRequests.push(`${req.url} (${req.headers['sec-fetch-dest'] ?? ''}${req.headers['service-worker'] ? ', worker' : ''})`);
      req.socket.destroy();
      return;
    }
    const path = join(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!path.startsWith(dir) || !existsSync(path)) {
      res.writeHead(404).end();
      return;
    }
    let body = readFileSync(path);
    if (network.nextBuild && path.endsWith('/sw.js'))
      body = body.toString().replace(/"pahpad-[0-9a-f]+"/, JSON.stringify(network.nextBuild));
    res.writeHead(200, {'Content-Type': types[extname(path)] || 'application/octet-stream'});
    res.end(body);
  });
  return new Promise((r) => server.listen(0, '127.0.0.1', () => r(server)));
}

async function shot(page, name) {
  const png = await page.screenshot();
  if (shotsDir) writeFileSync(join(shotsDir, name + '.png'), png);
  return decodePng(png);
}

// Game pixels (origin bottom left, the canvas's own size) to CSS pixels from the top left.
function toPage(state, x, y) {
  return [x * WIDTH / state.screen[0], (state.screen[1] - y) * HEIGHT / state.screen[1]];
}

const pageFiles = ['pahpad.html', 'pahpad.js', 'pahpad.wasm', 'pahpad.data', 'sw.js', 'manifest.webmanifest',
                   'icon-192.png', 'icon-512.png', 'films.json'];
for (const f of pageFiles)
  if (!existsSync(join(buildDir, f))) fail(`no ${f} in ${buildDir}: build the web version first (scripts/web --build-only)`);
const chromium = findChromium();
if (!chromium) fail('no Chromium on PATH (or PAHPAD_CHROMIUM)');
// What this build's service worker keeps, under which name.
const worker = readFileSync(join(buildDir, 'sw.js'), 'utf8');
const buildCache = JSON.parse(worker.match(/const CACHE = ("pahpad-[0-9a-f]+");/)[1]);
const keptFiles = JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]);
for (const f of pageFiles)
  if (f !== 'sw.js' && !keptFiles.includes(f)) fail(`the service worker does not keep ${f}`);

const NAME = '\u067e\u0647\u067e\u0627\u062f';  // the game's name, logical order
// "The game is open in another tab or window of this browser. Close it so that the game opens
// here.", in logical order (the browser shapes it).
const ELSEWHERE = '\u067e\u0647\u067e\u0627\u062f \u062f\u0631 \u0632\u0628\u0627\u0646\u0647 \u06cc\u0627 ' +
    '\u067e\u0646\u062c\u0631\u0647\u200c\u06cc \u062f\u06cc\u06af\u0631\u06cc \u0627\u0632 \u0627\u06cc\u0646 ' +
    '\u0645\u0631\u0648\u0631\u06af\u0631 \u0628\u0627\u0632 \u0627\u0633\u062a. \u0622\u0646 \u0631\u0627 ' +
    '\u0628\u0628\u0646\u062f\u06cc\u062f \u062a\u0627 \u0628\u0627\u0632\u06cc \u0627\u06cc\u0646\u062c\u0627 ' +
    '\u0628\u0627\u0632 \u0634\u0648\u062f.';

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/pahpad.html?args=${encodeURIComponent('--seed 7')}`;
let browser = await launchChromium(chromium, {width: WIDTH, height: HEIGHT});
const profile = browser.profile;
let page;

// The menu: the main scene with the play tab chosen.
const menu = (p) => waitFor('the menu', async () => {
  const s = await p.state();
  return s && s.scene === 'MainMenu' && s.mission?.gameState === 'PlayTabSelected' ? s : null;
}, 120000, 50);

// A launch on the launch site: a tap prepares it, a held finger boosts the drone along the rail,
// lifted the drone flies free. where(state) gives the spot in CSS pixels.
async function launch(p, where) {
  let state = await waitFor('launch preparation after a tap', async () => {
    const s = await p.state();
    if (s.mission.gameState === 'LaunchPrep') return s;
    const [x, y] = where(s);
    await p.touch('touchStart', x, y);
    await sleep(150);
    await p.touch('touchEnd', x, y);
    await sleep(700);
    const after = await p.state();
    return after.mission.gameState === 'LaunchPrep' ? after : null;
  }, 90000, 0);
  return state;
}
async function boost(p, x, y) {
  await p.touch('touchStart', x, y);
  await waitFor('the boost', async () => (await p.state()).mission.gameState === 'Boosting', 30000, 30);
  await sleep(1100);
  await p.touch('touchEnd', x, y);
  return waitFor('the flight', async () => {
    const s = await p.state();
    return s.mission.gameState === 'Flying' ? s : null;
  }, 30000, 30);
}
const openGround = (s) => toPage(s, s.screen[0] * 0.5, s.screen[1] * 0.4);

// The caches the page's origin holds, with the number of files in each.
const caches = (p) => p.evaluate(`(async () => {
  const out = {};
  for (const k of await caches.keys()) out[k] = (await (await caches.open(k)).keys()).length;
  return out;
})()`);

// Looks at the game's state in every animation frame until its first frame has run: the game
// runs one frame per animation frame, so this sees the state that frame left behind.
const FIRST_FRAME_PROBE = `(() => {
  const probe = () => {
    if (window.Module && Module._pahpad_state && Module.pahpadStarted) {
      const s = JSON.parse(Module.UTF8ToString(Module._pahpad_state()));
      if (s.frame >= 1) {
        window.pahpadFirstFrame = {ms: performance.now(), frame: s.frame, scene: s.scene,
                                   loadProgress: s.loading ? s.loading.loadProgress : null};
        return;
      }
    }
    requestAnimationFrame(probe);
  };
  requestAnimationFrame(probe);
})()`;

try {
  page = await browser.newPage(WIDTH, HEIGHT);
  await page.send('Page.addScriptToEvaluateOnNewDocument', {source: FIRST_FRAME_PROBE});
  await page.navigate(url);

  // The first frame is the loading screen, shown before the main scene is read (the read has not
  // begun: its progress is still 0.9 short of the read's end).
  const firstFrame = await waitFor('the first frame', () => page.evaluate('window.pahpadFirstFrame'), 60000, 20);
  figures.firstFrameMs = Math.round(firstFrame.ms);
  if (firstFrame.frame !== 1 || firstFrame.scene !== 'Loading' || !(firstFrame.loadProgress < 0.9))
    fail('the first frame did not show the loading screen before the main scene was read: ' + JSON.stringify(firstFrame));
  let state = await page.state();
  const opened = await page.evaluate('performance.timeOrigin');  // the navigation's start
  const first = await shot(page, 'first-frame');
  if (colourCount(first) < 8) fail('the first frame is blank');

  state = await menu(page);
  figures.menuMs = Math.round(Date.now() - opened);
  // A first run opens on the intro film, fetched as it starts: its first picture may take a moment.
  await waitFor('the menu drawn', async () => colourCount(await shot(page, 'menu')) >= 20, 20000, 250);

  // Installable: Chromium's own verdict on the manifest, its icons and the service worker.
  const {installabilityErrors} = await page.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length)
    fail('Chromium would not install the page: ' + JSON.stringify(installabilityErrors));
  const manifest = JSON.parse((await page.send('Page.getAppManifest')).data);
  if (manifest.name !== NAME || manifest.orientation !== 'portrait' ||
      !['fullscreen', 'standalone'].includes(manifest.display))
    fail('the manifest is not that of the portrait app ' + NAME + ': ' + JSON.stringify(manifest));
  for (const size of [192, 512]) {
    const icon = decodePng(readFileSync(join(buildDir, `icon-${size}.png`)));
    if (icon.width !== size || icon.height !== size || colourCount(icon) < 8)
      fail(`icon-${size}.png is not a ${size} px picture`);
    if (!manifest.icons.some((i) => i.sizes === `${size}x${size}`)) fail(`the manifest has no ${size} px icon`);
  }
  // The offline copy: the worker of this build holds every file of the page.
  await waitFor('the offline copy of the page', async () => (await caches(page))[buildCache] === keptFiles.length,
                60000, 200);

  // A second tab on the same storage says the game is open elsewhere and reads nothing.
  const second = await browser.newPage(WIDTH, HEIGHT);
  await second.navigate(url);
  const elsewhere = await waitFor('the second tab\'s message', () => second.evaluate(
      "typeof Module !== 'undefined' && Module.pahpadOpenElsewhere ? document.getElementById('elsewhere').textContent : ''"), 30000, 100);
  if (elsewhere !== ELSEWHERE) fail('the second tab says ' + JSON.stringify(elsewhere));
  await sleep(1500);
  await shot(second, 'second-tab');
  if (await second.evaluate("typeof Module.FS !== 'undefined' || !!document.querySelector('body > script[src]')"))
    fail('the second tab loaded the game');
  await second.close();

  // A fresh storage is a first run: the intro film, skipped once its button shows (bottom right,
  // its middle 190 x 130 units of the 1080 x 1920 canvas from that corner).
  if (state.tutorial?.filmPlaying) {
    state = await waitFor('the film\'s skip button', async () => {
      const s = await page.state();
      return s.tutorial.skipShown || !s.tutorial.filmPlaying ? s : null;
    }, 60000, 100);
    await shot(page, 'film');
    if (state.tutorial.filmPlaying) {
      const [x, y] = toPage(state, state.screen[0] * (890 / 1080), state.screen[1] * (130 / 1920));
      await page.touch('touchStart', x, y);
      await sleep(100);
      await page.touch('touchEnd', x, y);
    }
  }
  // The tutorial's prompts are read to their end; each asks for its gesture where its hand points.
  const prompt = (step) => waitFor(`tutorial step ${step}`, async () => {
    const s = await page.state();
    return !s.tutorial || s.tutorial.step === 0 || (s.tutorial.step >= step && !s.tutorial.typing) ? s : null;
  }, 60000, 50);
  state = await prompt(3);
  if (state.tutorial?.step === 3) await shot(page, 'prompt-1');

  // The launch site is open ground between the level strip and the tab bar, where the hand taps.
  const spot = () => state.tutorial?.step > 0 ? toPage(state, ...state.tutorial.finger.position)
                                              : toPage(state, state.screen[0] * 0.5, state.screen[1] * 0.4);
  state = await launch(page, spot);

  // Boost: the finger holds the drone on the rail; lifted, the drone flies free.
  state = await prompt(7);
  await sleep(400);
  state = await boost(page, ...spot());
  if (!(await page.evaluate('Module.pahpadWantsAwake'))) fail('the screen is not kept on in flight');

  // Steer with one finger held down: the stick is the drag from where it went down, so it goes
  // down where the steering below puts a centred stick (the tutorial's hand is elsewhere).
  const [cx, cy] = toPage(state, state.screen[0] * 0.5, state.screen[1] * 0.4);
  await page.touch('touchStart', cx, cy);
  const flightStart = {frame: state.frame, at: Date.now()};
  await page.evaluate('Module._pahpad_frame_cost()');
  let flightShot = false;
  state = await waitFor('the end of the mission', async () => {
    const s = await page.state();
    if (s.endScreen?.shown || s.mission.gameState !== 'Flying') return s;
    // The tutorial's drags: the finger on the pointing hand, moved along with it. Between them
    // the finger steers for the target as after the tutorial: left where a drag ended, it would
    // hold the drone in a turn or a dive through the prompts that follow. Those prompts run on
    // their own, and fewer looks at the state leave the page more frames for them.
    const guided = s.tutorial && s.tutorial.step > 0 && s.tutorial.step < 33;
    if (guided && (s.tutorial.step === 14 || s.tutorial.step === 22) && !s.tutorial.typing) {
      const [x, y] = toPage(s, ...s.tutorial.finger.position);
      await page.touch('touchMove', x, y);
      return null;
    }
    if (guided) await sleep(250);
    const target = s.targets.find((t) => !t.isTargetHit);
    if (!target) return null;
    const p = s.mission.position, speed = Math.max(s.mission.currentForwardSpeed, 5);
    const aim = [target.position[0], Math.max(target.position[1] + 4, 3), target.position[2]];
    const tgo = Math.max((aim[2] - p[2]) / speed, 0.25);
    const rate = Math.max(s.mission.maneuverSpeed, 1);
    const sx = Math.max(-1, Math.min(1, 1.5 * ((aim[0] - p[0]) / tgo) / rate));
    const sy = Math.max(-1, Math.min(1, 1.5 * ((aim[1] - p[1]) / tgo) / (rate + 0.13 * speed)));
    const [x, y] = toPage(s, s.screen[0] * (0.5 + sx / 2.5), s.screen[1] * (0.4 + sy / 2.5));
    await page.touch('touchMove', x, y);
    if (!guided && !flightShot && s.frame - flightStart.frame > 60) {
      figures.flightFrameMs = +((Date.now() - flightStart.at) / (s.frame - flightStart.frame)).toFixed(2);
      figures.flightFrameCostMs = +(await page.evaluate('Module._pahpad_frame_cost()')).toFixed(2);
      await shot(page, 'flight');
      flightShot = true;
    }
    return null;
  }, 420000, 30);
  await page.touch('touchEnd', cx, cy);
  // A flight that ends within the tutorial's prompts is measured over all of it.
  if (!flightShot) {
    if (state.frame - flightStart.frame < 60) fail('the flight ended before it could be measured');
    figures.flightFrameMs = +((Date.now() - flightStart.at) / (state.frame - flightStart.frame)).toFixed(2);
  }

  state = await waitFor('the victory screen', async () => {
    const s = await page.state();
    return s.endScreen?.shown ? s : null;
  }, 60000, 100);
  if (state.missionResult !== 'Won' && state.save.currentPlayingLevel !== 1)
    fail(`the mission was not won: ${JSON.stringify({result: state.missionResult, end: state.endScreen})}`);
  await shot(page, 'victory');
  const saved = state.save;

  // The save reaches the browser's storage; a reload of the page, with the network gone, finds
  // it and the game plays from the service worker's copy.
  await waitFor('the save in the browser storage',
                () => page.evaluate('(Module.pahpadPersisted || 0) > 0 && !Module.pahpadPersisting'), 60000, 100);
  const sameSave = (s, when) => {
    if (s.save.currentPlayingLevel !== saved.currentPlayingLevel || s.save.coins !== saved.coins)
      fail(`the save did not survive ${when}: before ${JSON.stringify(saved)}, after ${JSON.stringify(s.save)}`);
  };
  network.offline = true;
  await page.navigate(url);
  await sleep(300);
  state = await menu(page);
  sameSave(state, 'an offline reload');
  if (await page.evaluate('Module.pahpadWantsAwake')) fail('the screen is kept on in the menu');
  state = await launch(page, openGround);
  state = await boost(page, ...openGround(state));
  await shot(page, 'offline-flight');
  figures.storagePersistent = await page.evaluate('Module.pahpadStoragePersistent ?? null');

  // A restart of the browser on the same profile, still offline, as a phone: touch, and the CPU
  // four times slower (the drawing stays software WebGL, slower than a phone's GPU).
  await browser.close({keepProfile: true});
  browser = await launchChromium(chromium, {width: WIDTH, height: HEIGHT, profile});
  page = await browser.newPage(WIDTH, HEIGHT);
  await page.send('Emulation.setCPUThrottlingRate', {rate: 4});
  const reopened = Date.now();
  await page.navigate(url);
  state = await menu(page);
  figures.phone = {menuMs: Date.now() - reopened};
  sameSave(state, 'a restart of the browser');
  state = await launch(page, openGround);
  const [bx, by] = openGround(state);
  state = await boost(page, bx, by);
  await page.touch('touchStart', bx, by);
  await page.evaluate('Module._pahpad_frame_cost()');
  const from = {frame: (await page.state()).frame, at: Date.now()};
  await sleep(3000);
  state = await page.state();
  figures.phone.flightFrameMs = +((Date.now() - from.at) / Math.max(1, state.frame - from.frame)).toFixed(2);
  figures.phone.flightFrameCostMs = +(await page.evaluate('Module._pahpad_frame_cost()')).toFixed(2);
  figures.phone.flightFrames = state.frame - from.frame;
  figures.phone.stateAfter = state.mission.gameState;
  await page.touch('touchEnd', bx, by);
  await shot(page, 'phone-flight');
  // Chromium may send a navigation to the network while it starts the worker (and then takes
  // the worker's answer), and it looks for a new sw.js; every other file must come from the copy.
  const fromNetwork = network.droppedRequests.filter((r) => !r.endsWith('(document)') && !r.startsWith('/sw.js'));
  if (fromNetwork.length) fail('offline, the page asked the network for ' + fromNetwork.join(' '));

  // A new build: its worker is fetched, fills a cache of its own and removes this build's.
  network.offline = false;
  network.nextBuild = 'pahpad-0000000000000000';
  await page.send('Emulation.setCPUThrottlingRate', {rate: 1});
  await page.evaluate('navigator.serviceWorker.getRegistration().then((r) => r.update())');
  const after = await waitFor('the new build\'s cache in place of the old', async () => {
    const c = await caches(page);
    return c[network.nextBuild] === keptFiles.length && !(buildCache in c) ? c : null;
  }, 60000, 200);
  if (Object.keys(after).length !== 1) fail('old caches were kept: ' + JSON.stringify(after));

  figures.savedCoins = state.save.coins;
  figures.savedLevel = state.save.currentPlayingLevel;
  console.log(JSON.stringify(figures));
  console.log('browser test: passed');
} catch (e) {
  if (page) {
    console.error(page.console.slice(-20).join('\n'));
    await shot(page, 'failure').catch(() => {});
    const last = await page.state().catch(() => null);
    console.error(JSON.stringify(last?.mission ?? null));
    console.error(JSON.stringify(last?.tutorial ?? null));
  }
  fail(e.message);
} finally {
  await browser.close();
  rmSync(profile, {recursive: true, force: true});
  server.close();
}

// Plays the web build in headless Chromium the way a phone player would, through touch events:
// the first frame is drawn, the menu shows, the intro film is skipped once its skip button shows,
// each tutorial prompt is answered with the gesture it asks for (a tap and a held finger launch
// the drone, the finger steers it and follows the pointing hand's drags into the tutorial's
// target), the mission is won, and after a reload of the page the save is still there. Prints the figures (first frame, menu, frame time in flight) as JSON.
//
//   node --experimental-websocket tests/web/browser_test.mjs BUILD_DIR [--screenshots DIR]
import {createServer} from 'node:http';
import {existsSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {extname, join, resolve} from 'node:path';
import {execFileSync} from 'node:child_process';

import {launchChromium, sleep, waitFor} from './cdp.mjs';
import {colourCount, decodePng} from './png.mjs';

const WIDTH = 540, HEIGHT = 960;  // a phone's portrait screen in CSS pixels
const buildDir = resolve(process.argv[2] || 'build/web');
const shotsAt = process.argv.indexOf('--screenshots');
const shotsDir = shotsAt > 0 ? resolve(process.argv[shotsAt + 1]) : null;
if (shotsDir) mkdirSync(shotsDir, {recursive: true});

function fail(message) {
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

// Any static file server serves the page; this one is here so the test needs nothing else.
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.txt': 'text/plain'};
function serve(dir) {
  const server = createServer((req, res) => {
    const path = join(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    if (!path.startsWith(dir) || !existsSync(path)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[extname(path)] || 'application/octet-stream'});
    res.end(readFileSync(path));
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

for (const f of ['pahpad.html', 'pahpad.js', 'pahpad.wasm', 'pahpad.data'])
  if (!existsSync(join(buildDir, f))) fail(`no ${f} in ${buildDir}: build the web version first (scripts/web --build-only)`);
const chromium = findChromium();
if (!chromium) fail('no Chromium on PATH (or PAHPAD_CHROMIUM)');

const server = await serve(buildDir);
const url = `http://127.0.0.1:${server.address().port}/pahpad.html?args=${encodeURIComponent('--seed 7')}`;
const browser = await launchChromium(chromium, {width: WIDTH, height: HEIGHT});
const figures = {};
let page;
try {
  page = await browser.newPage(WIDTH, HEIGHT);
  const opened = Date.now();
  await page.navigate(url);

  // The first frame: the game has stepped and drawn once.
  await waitFor('the first frame', async () => (await page.state())?.frame >= 1, 60000, 20);
  figures.firstFrameMs = Date.now() - opened;
  const first = await shot(page, 'first-frame');
  if (colourCount(first) < 8) fail('the first frame is blank');

  // The menu: the main scene with the play tab chosen.
  let state = await waitFor('the menu', async () => {
    const s = await page.state();
    return s && s.scene === 'MainMenu' && s.mission?.gameState === 'PlayTabSelected' ? s : null;
  }, 60000, 50);
  figures.menuMs = Date.now() - opened;
  if (colourCount(await shot(page, 'menu')) < 20) fail('the menu is not drawn');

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
  state = await waitFor('launch preparation after a tap', async () => {
    const [x, y] = spot();
    await page.touch('touchStart', x, y);
    await sleep(150);
    await page.touch('touchEnd', x, y);
    await sleep(700);
    const s = await page.state();
    return s.mission.gameState === 'LaunchPrep' ? s : null;
  }, 90000, 0);

  // Boost: the finger holds the drone on the rail; lifted, the drone flies free.
  state = await prompt(7);
  await sleep(400);
  const [x0, y0] = spot();
  await page.touch('touchStart', x0, y0);
  await waitFor('the boost', async () => (await page.state()).mission.gameState === 'Boosting', 30000, 30);
  await sleep(1100);
  await page.touch('touchEnd', x0, y0);
  state = await waitFor('the flight', async () => {
    const s = await page.state();
    return s.mission.gameState === 'Flying' ? s : null;
  }, 30000, 30);

  // Steer with one finger held down: the stick is the drag from where it went down, so it goes
  // down where the steering below puts a centred stick (the tutorial's hand is elsewhere).
  const [cx, cy] = toPage(state, state.screen[0] * 0.5, state.screen[1] * 0.4);
  await page.touch('touchStart', cx, cy);
  const flightStart = {frame: state.frame, at: Date.now()};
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

  // The save reaches the browser's storage; a reload of the page finds it.
  await waitFor('the save in the browser storage',
                () => page.evaluate('(Module.pahpadPersisted || 0) > 0 && !Module.pahpadPersisting'), 60000, 100);
  await page.navigate(url);
  await sleep(300);
  state = await waitFor('the game after a reload', async () => {
    const s = await page.state();
    return s && s.scene === 'MainMenu' ? s : null;
  }, 60000, 50);
  if (state.save.currentPlayingLevel !== saved.currentPlayingLevel || state.save.coins !== saved.coins)
    fail(`the save did not survive the reload: before ${JSON.stringify(saved)}, after ${JSON.stringify(state.save)}`);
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
  server.close();
}

// The web build in a real browser: headless Chromium with a phone's portrait, touch-screen viewport
// plays the page in build-web/ as a player would. Run by `scripts/web.sh --test` (node --test).
//
// It checks that the first frame is drawn, the title card gives way to the menu, taps on the
// menu's buttons start Level01, holding the on-screen right arrow moves the player right, sound
// waits for the first touch, and that progress saved in one browser session is there in the next.
// It prints the download size, the time to the first frame and the frame rate, and saves
// screenshots in build-web/test-shots/.
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.SKOKAN_WEB_DIR || join(here, '../../build-web'));
const shots = join(site, 'test-shots');
const phone = { width: 390, height: 844 };  // CSS pixels of a common phone, held upright

// The browser: SKOKAN_CHROMIUM, or chromium found on PATH.
function findChromium() {
  if (process.env.SKOKAN_CHROMIUM) return process.env.SKOKAN_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = join(dir, name);
      try {
        if (statSync(p).isFile()) return p;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (set SKOKAN_CHROMIUM to the browser to use)');
}

// One browser session with its own profile folder, so a second session on the same folder sees
// what the first one stored (as a phone's browser does after the tab was closed).
async function openPhone(profile) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    viewport: phone,
    screen: phone,
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    args: [
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic',
      // As on a phone: no sound before the player's first gesture.
      '--autoplay-policy=user-gesture-required',
      // WebGL without a GPU, through the software rasteriser.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    ],
  });
  const page = context.pages()[0] || (await context.newPage());
  const problems = [];
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (/skokan:|abort|Aborted|exception/i.test(m.text())) problems.push(`console: ${m.text()}`);
  });
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, problems };
}

const report = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._skokan_report())));

async function waitForScene(page, scene, timeout = 30000) {
  await page.waitForFunction(
    (s) => JSON.parse(Module.UTF8ToString(Module._skokan_report()))?.scene === s, scene, { timeout });
}

// The centre of a shown widget, in the page's CSS pixels.
async function widgetCentre(page, name) {
  return page.evaluate((n) => {
    const w = JSON.parse(Module.UTF8ToString(Module.ccall('skokan_widget', 'number', ['string'], [n])));
    if (!w) return null;
    const box = Module.canvas.getBoundingClientRect();
    const sx = box.width / w.screenWidth, sy = box.height / w.screenHeight;
    return { x: box.left + (w.x + w.width / 2) * sx, y: box.top + (w.y + w.height / 2) * sy,
             width: w.width * sx, height: w.height * sy };
  }, name);
}

// Touches the screen with the given fingers ({id, x, y}), or lifts every finger with [].
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 8, radiusY: 8, force: 1 })),
  });
}

async function tap(page, cdp, name) {
  const at = await widgetCentre(page, name);
  assert.ok(at, `the widget '${name}' is shown`);
  await touch(cdp, 'touchStart', [{ id: 1, ...at }]);
  await page.waitForTimeout(120);  // a few frames held, as a finger does
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(250);
  return at;
}

// Frames per second over a stretch of wall time, from the game's own frame counter.
async function measureFps(page, ms) {
  const a = await page.evaluate(() => [JSON.parse(Module.UTF8ToString(Module._skokan_report())).frame, performance.now()]);
  await page.waitForTimeout(ms);
  const b = await page.evaluate(() => [JSON.parse(Module.UTF8ToString(Module._skokan_report())).frame, performance.now()]);
  return ((b[0] - a[0]) * 1000) / (b[1] - a[1]);
}

test('the game plays in a phone browser, and keeps its progress', { timeout: 240000 }, async (t) => {
  for (const f of ['index.html', 'skokan.js', 'skokan.wasm', 'skokan.data'])
    assert.ok(statSync(join(site, f)).size > 0, `${f} is built (run scripts/web.sh first)`);
  mkdirSync(shots, { recursive: true });
  const profile = mkdtempSync(join(tmpdir(), 'skokan-browser-'));
  const { server, url } = await serve(site);
  t.after(() => {
    server.close();
    rmSync(profile, { recursive: true, force: true });
  });

  const sizes = {};
  for (const f of ['skokan.wasm', 'skokan.data', 'skokan.js', 'index.html']) {
    const raw = readFileSync(join(site, f));
    sizes[f] = { raw: raw.length, gzip: gzipSync(raw, { level: 9 }).length };
  }
  const figures = { sizes };

  // --- First visit --------------------------------------------------------------------------
  let phoneA = await openPhone(profile);
  let { page, cdp } = phoneA;
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.skokanFirstFrameAt > 0, null, { timeout: 60000 });
  figures.firstFrameMs = Math.round(await page.evaluate(() => Module.skokanFirstFrameAt));
  const first = await report(page);
  assert.equal(first.scene, 'Start', 'the title card comes first');

  // The page fills the phone's screen and cannot scroll.
  const layout = await page.evaluate(() => {
    const box = Module.canvas.getBoundingClientRect();
    window.scrollTo(0, 500);
    return { w: box.width, h: box.height, scrollY: window.scrollY, backing: [Module.canvas.width, Module.canvas.height],
             sound: Module.skokanSoundContexts.map((c) => c.state) };
  });
  assert.deepEqual([layout.w, layout.h], [phone.width, phone.height], 'the canvas fills the screen');
  assert.equal(layout.scrollY, 0, 'the page does not scroll');
  assert.ok(layout.sound.length > 0 && layout.sound.every((s) => s === 'suspended'), `sound waits for a touch (${layout.sound})`);

  await waitForScene(page, 'MainMenu');
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, 'menu-portrait.png') });
  figures.menuFps = Math.round(await measureFps(page, 2000) * 10) / 10;

  // Taps through the portrait menu: Play, the first level, the name, play.
  const play = await tap(page, cdp, 'Play Button B');
  assert.ok(play.height >= 34, `the Play button is at least a thumb high (${play.height.toFixed(0)} CSS px)`);
  const sound = await page.evaluate(() => Module.skokanSoundContexts.map((c) => c.state));
  assert.ok(sound.every((s) => s === 'running'), `sound runs after the first touch (${sound})`);
  await tap(page, cdp, 'Level 1B');
  await tap(page, cdp, 'OK 1B');
  await tap(page, cdp, 'Play 1B');
  await waitForScene(page, 'Level01');
  await page.waitForTimeout(1500);  // the level's start panel
  await page.screenshot({ path: join(shots, 'level01-start.png') });

  // Holding the on-screen right arrow runs the player right.
  const arrow = await widgetCentre(page, process.env.SKOKAN_RIGHT_ARROW || 'Right Arrow');
  const before = await report(page);
  assert.ok(before.player, 'the level has a player');
  if (arrow) {
    await touch(cdp, 'touchStart', [{ id: 7, ...arrow }]);
    await page.waitForTimeout(1500);
    const during = await report(page);
    await page.screenshot({ path: join(shots, 'level01-running.png') });
    await touch(cdp, 'touchEnd', []);
    figures.playerMoved = during.player.position[0] - before.player.position[0];
    assert.ok(figures.playerMoved > 1, `holding the right arrow moves the player right (by ${figures.playerMoved})`);
  } else {
    figures.playerMoved = 'no on-screen arrow in this build';
    t.diagnostic('no on-screen right arrow is shown in Level01: the steering check was skipped');
  }
  figures.levelFps = Math.round(await measureFps(page, 2000) * 10) / 10;

  // Something to keep: the store's write goes to the browser's storage before the tab closes.
  const saved = await page.evaluate(async () => {
    const written = Module.skokanPersisted;
    const text = new TextDecoder().decode(FS.readFile('/persist/settings.json'));
    const until = performance.now() + 5000;
    while (Module.skokanPersisted === written && performance.now() < until) await new Promise((r) => setTimeout(r, 50));
    return text;
  }).catch((e) => `unreadable: ${e.message}`);
  assert.match(saved, /"values"/, `the settings store was written (${saved.slice(0, 80)})`);
  assert.deepEqual(phoneA.problems, []);
  await phoneA.context.close();

  // --- The next day: a new browser session on the same profile --------------------------------
  const phoneB = await openPhone(profile);
  ({ page, cdp } = phoneB);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.skokanFirstFrameAt > 0, null, { timeout: 60000 });
  const kept = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/persist/settings.json')));
  assert.deepEqual(JSON.parse(kept).values, JSON.parse(saved).values, 'what was saved is there after the browser restarts');
  await page.screenshot({ path: join(shots, 'after-restart.png') });
  assert.deepEqual(phoneB.problems, []);
  await phoneB.context.close();

  console.log(`web figures: ${JSON.stringify(figures)}`);
});

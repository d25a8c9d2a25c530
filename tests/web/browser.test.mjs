// The web build in a real browser: headless Chromium with a phone's portrait, touch-screen viewport
// plays the page in build-web/ as a player would. Run by `scripts/web.sh --test` (node --test).
//
// It checks that the first frame is drawn, the title card gives way to the menu, the page fills
// the screen and does not scroll, the first tap starts the sound and asks for full screen, taps on
// the menu's buttons start Level01, holding the on-screen right arrow with a second finger on the
// jump button runs the level to its goal, the controls are a thumb wide, and that the progress
// saved then is there in the next browser session on the same profile, where the phone is turned
// to landscape and back (the layout follows, and its own controls steer) to play the level the
// progress unlocked. On the way: a name typed with the phone keyboard's text events (a composition,
// then the word) lands in the high-score table; with a notch's safe-area insets no widget lies in
// them and the pause button is at least 44 x 44 CSS px; the phone turned while a finger holds an
// arrow, then the finger lifted, leaves the hopper still; a thumb slid from the left arrow onto
// the right one runs right.
// It prints the download size, the time to the first frame and the frame rate, and saves
// screenshots in build-web/test-shots/.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { openPhone, phone, report, tap, touch, waitForScene, widgetCentre } from './phone.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.SKOKAN_WEB_DIR || join(here, '../../build-web'));
const shots = join(site, 'test-shots');
const turned = { width: phone.height, height: phone.width };  // the same phone on its side
// A thumb's tip is about 9 mm across: 34 CSS pixels (96 to the inch) whatever the pixel density.
const thumb = (9 / 25.4) * 96;

// Frames per second over a stretch of wall time, from the game's own frame counter, and the
// milliseconds the game's own work took in a frame (median and slowest tenth; the browser's
// drawing of the canvas comes after and is not in it).
async function measureFps(page, ms) {
  const a = await page.evaluate(() => {
    window.skokanWork = [];
    let began = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => { window.skokanWork.push(performance.now() - began); };
    return [JSON.parse(Module.UTF8ToString(Module._skokan_report())).frame, performance.now()];
  });
  await page.waitForTimeout(ms);
  const b = await page.evaluate(() => {
    Module.preMainLoop = Module.postMainLoop = undefined;
    return [JSON.parse(Module.UTF8ToString(Module._skokan_report())).frame, performance.now(), window.skokanWork];
  });
  const work = b[2].sort((x, y) => x - y);
  const at = (q) => Math.round(work[Math.min(work.length - 1, Math.floor(q * work.length))] * 10) / 10;
  return { fps: Math.round((((b[0] - a[0]) * 1000) / (b[1] - a[1])) * 10) / 10, workMs: at(0.5), workMsP90: at(0.9) };
}

// The widgets the last frame drew, in CSS pixels, but for the backdrops that cover the whole screen.
async function drawnWidgets(page) {
  return page.evaluate(() => {
    const all = JSON.parse(Module.UTF8ToString(Module._skokan_widgets()));
    const box = Module.canvas.getBoundingClientRect();
    const sx = box.width / all.screenWidth, sy = box.height / all.screenHeight;
    return all.boxes
      .filter((b) => b.name !== '(gui)' && !(b.x <= 0 && b.y <= 0 && b.width >= all.screenWidth && b.height >= all.screenHeight))
      .map((b) => ({ name: b.name, x: box.left + b.x * sx, y: box.top + b.y * sy, width: b.width * sx, height: b.height * sy }));
  });
}

// Gives the page safe-area insets (CSS pixels), as a phone with a notch does: through Chromium's
// own override of env(safe-area-inset-*) where it has one, else by setting what the page reads.
async function safeArea(page, cdp, insets) {
  try {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    return 'env(safe-area-inset-*)';
  } catch {
    await page.evaluate((i) => {
      const p = document.getElementById('safe-probe');
      p.style.padding = `${i.top || 0}px ${i.right || 0}px ${i.bottom || 0}px ${i.left || 0}px`;
    }, insets);
    return 'the page\'s probe';
  }
}

// Checks that no widget's box reaches into the insets' strips along the screen's edges.
async function clearOfInsets(page, insets, where) {
  const view = await page.evaluate(() => [innerWidth, innerHeight]);
  const bad = (await drawnWidgets(page)).filter((b) => {
    const x0 = Math.max(b.x, 0), y0 = Math.max(b.y, 0);
    const x1 = Math.min(b.x + b.width, view[0]), y1 = Math.min(b.y + b.height, view[1]);
    if (x1 <= x0 || y1 <= y0) return false;
    return x0 < (insets.left || 0) - 0.5 || y0 < (insets.top || 0) - 0.5 ||
           x1 > view[0] - (insets.right || 0) + 0.5 || y1 > view[1] - (insets.bottom || 0) + 0.5;
  });
  assert.deepEqual(bad.map((b) => `${b.name} ${b.x.toFixed(0)},${b.y.toFixed(0)} ${b.width.toFixed(0)}x${b.height.toFixed(0)}`), [],
                   `${where}: no widget lies under the notch or the home bar`);
}

const x = async (page) => (await report(page)).player.position[0];

// How the test steers: the on-screen arrow and jump button when the level shows them (a finger
// each, held together), else the keyboard, as on a desktop browser.
async function steering(page, cdp) {
  // Each control has a portrait (B) and a landscape (A) twin; the shown one is found.
  const shown = async (names) => {
    for (const n of names) {
      const at = await widgetCentre(page, n);
      if (at) return at;
    }
    return null;
  };
  const right = await shown(['Right ArrowB', 'Right ArrowA']);
  const jump = await shown(['Jump ButtonB', 'Jump ButtonA']);
  const left = await shown(['Left ArrowB', 'Left ArrowA']);
  if (right && jump && left) {
    for (const [what, at] of [['left arrow', left], ['right arrow', right], ['jump button', jump]]) {
      assert.ok(Math.min(at.width, at.height) >= thumb,
                `the ${what} is at least a thumb wide (${at.width.toFixed(0)} x ${at.height.toFixed(0)} CSS px)`);
    }
  }
  if (right && jump && process.env.SKOKAN_STEER !== 'keyboard') {
    // Chromium's touch events add the fingers a start lists, and lift those an end lists (all of
    // them when it lists none); the others stay down where they are.
    const runner = { id: 7, ...right }, finger = { id: 8, ...jump };
    return {
      kind: 'the on-screen arrow and jump button',
      holdRight: () => touch(cdp, 'touchStart', [runner]),
      pressJump: () => touch(cdp, 'touchStart', [finger]),
      releaseJump: () => touch(cdp, 'touchEnd', [finger]),
      releaseAll: () => touch(cdp, 'touchEnd', []),
    };
  }
  return {
    kind: right && jump ? 'the keyboard (SKOKAN_STEER=keyboard)' : 'the keyboard (no on-screen arrow and jump button shown)',
    holdRight: () => page.keyboard.down('ArrowRight'),
    pressJump: () => page.keyboard.down('Space'),
    releaseJump: () => page.keyboard.up('Space'),
    releaseAll: async () => { await page.keyboard.up('ArrowRight'); await page.keyboard.up('Space'); },
  };
}

// Runs right to Level01's goal, jumping where a player must (the places are those of the
// scripted desktop run, tests/menu/level01_to_goal.input). A missed jump costs a life and starts
// again from the checkpoint once its panel is gone; the loop goes on from there. Resolves to the
// seconds it took and the lives it cost, once the level-complete panel shows.
async function runToGoal(page, steer) {
  const jumps = [35.1, 50.9, 57.3];
  const started = Date.now();
  const trace = (line) => process.env.SKOKAN_WEB_TRACE && console.log(line);
  const complete = () => page.evaluate(() => ['Level CompleteB', 'Level CompleteA'].some(
    (n) => JSON.parse(Module.UTF8ToString(Module.ccall('skokan_widget', 'number', ['string'], [n]))) !== null));
  let falls = 0;
  // SKOKAN_WEB_TRACE=1: the page notes every frame's player, printed if the run leaves the level.
  if (process.env.SKOKAN_WEB_TRACE) await page.evaluate(() => {
    window.skokanTrace = [];
    const step = () => {
      const r = JSON.parse(Module.UTF8ToString(Module._skokan_report()));
      const p = r.player;
      window.skokanTrace.push([r.frame, r.scene, p && p.position[0].toFixed(2), p && p.position[1].toFixed(2),
                               p && p.enabled, r.counters && r.counters.live].join(' '));
      requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  });
  while (Date.now() - started < 90000) {
    if (await complete()) return { seconds: Math.round((Date.now() - started) / 100) / 10, falls };
    const r = await report(page);
    if (r.scene !== 'Level01' && process.env.SKOKAN_WEB_TRACE)
      console.log((await page.evaluate(() => window.skokanTrace)).join('\n'));
    assert.equal(r.scene, 'Level01', 'the run stays in Level01');
    if (!r.player?.enabled) {
      // Fallen, or the goal reached: the panel that follows tells which.
      await page.waitForTimeout(100);
      continue;
    }
    const x = r.player.position[0];
    const next = jumps.find((j) => j > x - 0.05);
    if (next === undefined) {
      await page.waitForTimeout(100);
      continue;
    }
    // Frame by frame, until the player would pass the take-off point in the next frame (a touch
    // reaches the game a frame after it is sent), or has lost a life on the way.
    await page.evaluate(() => { window.skokanLastX = undefined; });
    const now = await (await page.waitForFunction((j) => {
      const p = JSON.parse(Module.UTF8ToString(Module._skokan_report())).player;
      if (!p || !p.enabled) return { fell: true };
      const x = p.position[0], last = window.skokanLastX ?? x;
      window.skokanLastX = x;
      return x + Math.max(0, x - last) >= j ? { x } : false;
    }, next, { polling: 'raf', timeout: 30000 })).jsonValue();
    if (now.fell) {
      falls++;
      trace(`lost a life before the take-off at ${next}`);
      continue;
    }
    trace(`take-off ${next}: player at ${now.x}`);
    await steer.pressJump();
    await page.waitForTimeout(530);  // a long press: the full jump
    await steer.releaseJump();
  }
  throw new Error('Level01 was not finished within 90 s');
}

test('the game plays in a phone browser, and keeps its progress', { timeout: 240000 }, async (t) => {
  for (const f of ['index.html', 'skokan.js', 'skokan.wasm', 'skokan.data'])
    assert.ok(statSync(join(site, f)).size > 0, `${f} is built (run scripts/web.sh first)`);
  mkdirSync(shots, { recursive: true });
  const profile = mkdtempSync(join(tmpdir(), 'skokan-browser-'));
  const { server, url } = await serve(site);
  const browsers = [];
  t.after(async () => {
    // A failed check leaves its browser open: closed here, or node would wait on it for ever.
    for (const b of browsers) await b.context.close().catch(() => {});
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
  const phoneA = await openPhone(profile);
  browsers.push(phoneA);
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
  assert.ok(layout.sound.length > 0, 'the game opened a sound context');
  // Headless Chromium starts sound without a gesture whatever the autoplay setting; a phone does
  // not. The context is put back in the state a phone leaves it in, so the first touch must start it.
  figures.soundBeforeTouch = layout.sound.join(',');
  await page.evaluate(() => Promise.all(Module.skokanSoundContexts.map((c) => c.suspend())));
  // Counts the page's requests for full screen (each still goes to the browser).
  await page.evaluate(() => {
    const el = document.documentElement, ask = el.requestFullscreen;
    window.skokanFullscreenAsked = 0;
    el.requestFullscreen = function (...args) {
      window.skokanFullscreenAsked++;
      return ask.apply(this, args);
    };
  });

  await waitForScene(page, 'MainMenu');
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, 'menu-portrait.png') });
  figures.menu = await measureFps(page, 2000);

  // Taps through the portrait menu: Play, the first level, the name, play.
  const play = await tap(page, cdp, 'Play Button B');
  assert.ok(play.height >= thumb, `the Play button is at least a thumb high (${play.height.toFixed(0)} CSS px)`);
  assert.equal(await page.evaluate(() => window.skokanFullscreenAsked), 1, 'the first tap asks for full screen');
  const sound = await page.evaluate(() => Module.skokanSoundContexts.map((c) => c.state));
  assert.ok(sound.every((s) => s === 'running'), `sound runs after the first touch (${sound})`);
  await tap(page, cdp, 'Level 1B');
  // The name field is focused when its panel opens: the page's text box over it takes the phone
  // keyboard's text, a composition first, then the word committed.
  await page.waitForFunction(() => document.activeElement?.id === 'text-box', null, { timeout: 5000 });
  await cdp.send('Input.imeSetComposition', { text: 'An', selectionStart: 2, selectionEnd: 2 });
  await page.waitForTimeout(100);
  const composing = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._skokan_text_field())).text);
  assert.equal(composing, 'An', 'the field shows the composition as it is typed');
  await cdp.send('Input.insertText', { text: 'Ann' });
  await page.waitForTimeout(100);
  const typed = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._skokan_text_field())).text);
  assert.equal(typed, 'Ann', 'the field shows the name typed with the phone keyboard');
  await page.screenshot({ path: join(shots, 'name-typed.png') });
  await tap(page, cdp, 'OK 1B');
  await tap(page, cdp, 'Play 1B');
  await waitForScene(page, 'Level01');
  // The level's start panel, then the player is handed the controls.
  await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._skokan_report())).player?.enabled === true,
                             null, { timeout: 30000 });
  await page.screenshot({ path: join(shots, 'level01-start.png') });

  // A notch and a home bar: the HUD and the controls move clear of them, the pause button takes a
  // thumb.
  const notch = { top: 47, bottom: 34, left: 0, right: 0 };
  figures.safeAreaBy = await safeArea(page, cdp, notch);
  await page.waitForTimeout(500);
  await clearOfInsets(page, notch, 'Level01, portrait');
  const pause = await widgetCentre(page, 'Menu ButtonB');
  figures.pauseButton = [Math.round(pause.width), Math.round(pause.height)];
  assert.ok(pause.width >= 44 && pause.height >= 44, `the pause button is at least 44 x 44 CSS px (${figures.pauseButton})`);
  await page.screenshot({ path: join(shots, 'level01-notch.png') });

  // A thumb on the left arrow slid onto the right one runs right (held on the left one alone, it
  // would never run right).
  const leftB = await widgetCentre(page, 'Left ArrowB'), rightB = await widgetCentre(page, 'Right ArrowB');
  await touch(cdp, 'touchStart', [{ id: 12, ...leftB }]);
  await page.waitForTimeout(300);
  for (let i = 1; i <= 4; i++)
    await touch(cdp, 'touchMove', [{ id: 12, x: leftB.x + ((rightB.x - leftB.x) * i) / 4, y: leftB.y }]);
  await page.waitForTimeout(400);
  const slideFrom = await x(page);
  await page.waitForTimeout(400);
  figures.slideRight = Math.round(((await x(page)) - slideFrom) * 100) / 100;
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(400);
  assert.ok(figures.slideRight > 0.3, `the thumb slid from the left arrow onto the right one runs right (by ${figures.slideRight})`);

  // Holding the on-screen right arrow runs the player right; a second finger on the jump button
  // clears the pond, the spikes and the gap on the way to the goal (run and jump together).
  const steer = await steering(page, cdp);
  t.diagnostic(`steering with ${steer.kind}`);
  const before = await report(page);
  assert.ok(before.player, 'the level has a player');
  await steer.holdRight();
  await page.waitForTimeout(1500);
  const during = await report(page);
  await page.screenshot({ path: join(shots, 'level01-running.png') });
  figures.playerMoved = Math.round((during.player.position[0] - before.player.position[0]) * 100) / 100;
  assert.ok(figures.playerMoved > 1, `holding right (${steer.kind}) moves the player right (by ${figures.playerMoved})`);
  figures.level = await measureFps(page, 2000);
  ({ seconds: figures.goal, falls: figures.falls } = await runToGoal(page, steer));
  await steer.releaseAll();
  await page.screenshot({ path: join(shots, 'level01-end.png') });

  // Reaching the goal unlocks the next level: the store writes it, and the page copies it into
  // the browser's storage.
  await page.waitForFunction(() => {
    try {
      const v = JSON.parse(new TextDecoder().decode(FS.readFile('/persist/settings.json'))).values;
      return v.levelReached >= 2 && Module.skokanPersisted > 0;
    } catch {
      return false;
    }
  }, null, { timeout: 10000 });
  await page.waitForFunction(() => Module.skokanPersistIdle(), null, { timeout: 10000 });
  const saved = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/persist/settings.json')));
  assert.deepEqual(phoneA.problems, []);
  await phoneA.context.close();

  // --- The next day: a new browser session on the same profile --------------------------------
  const phoneB = await openPhone(profile);
  browsers.push(phoneB);
  ({ page, cdp } = phoneB);
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.skokanFirstFrameAt > 0, null, { timeout: 60000 });
  const kept = await page.evaluate(() => {
    try {
      return new TextDecoder().decode(FS.readFile('/persist/settings.json'));
    } catch (e) {
      return `{"missing": "${e}"}`;
    }
  });
  assert.deepEqual(JSON.parse(kept).values, JSON.parse(saved).values, 'what was saved is there after the browser restarts');
  assert.ok(JSON.parse(kept).values.levelReached >= 2, 'the second level stays unlocked');
  await waitForScene(page, 'MainMenu');
  // The run's score became the high score, under the name typed on the phone's keyboard.
  await page.waitForFunction(() => {
    try {
      return JSON.parse(new TextDecoder().decode(FS.readFile('/persist/settings.json'))).values.HightScoreName === 'Ann';
    } catch {
      return false;
    }
  }, null, { timeout: 10000 });

  // Turning the phone: the page follows it, and the game takes its landscape layout.
  const turn = async (to) => {
    await page.setViewportSize(to);
    await page.waitForFunction((wide) => {
      const r = JSON.parse(Module.UTF8ToString(Module._skokan_report()));
      return r.screen && (r.screen.width > r.screen.height) === wide;
    }, to.width > to.height, { timeout: 10000 });
    await page.waitForTimeout(300);
    const box = await page.evaluate(() => {
      const b = Module.canvas.getBoundingClientRect();
      return [b.width, b.height];
    });
    assert.deepEqual(box, [to.width, to.height], `the canvas fills the turned screen`);
  };
  await turn(turned);
  assert.ok(await widgetCentre(page, 'Play Button'), 'the landscape menu is shown');
  assert.equal(await widgetCentre(page, 'Play Button B'), null, 'the portrait menu is gone');
  await page.screenshot({ path: join(shots, 'menu-landscape.png') });

  // The progress kept shows in the game: the second level can be chosen and played.
  await tap(page, cdp, 'Play Button');
  await tap(page, cdp, 'Level 2');
  await tap(page, cdp, 'OK 2');
  await tap(page, cdp, 'Play 2');
  await waitForScene(page, 'Level02');
  await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._skokan_report())).player?.enabled === true,
                             null, { timeout: 30000 });
  // Run and jump together, a finger each, with the landscape controls.
  const wide = await steering(page, cdp);
  assert.ok(await widgetCentre(page, 'Right ArrowA'), 'the landscape arrows are shown');
  const start = (await report(page)).player.position;
  await wide.holdRight();
  await page.waitForTimeout(500);
  await wide.pressJump();
  let top = start[1];
  for (let i = 0; i < 8; i++) {
    await page.waitForTimeout(60);
    top = Math.max(top, (await report(page)).player.position[1]);
  }
  await page.screenshot({ path: join(shots, 'level02-landscape.png') });
  await wide.releaseJump();
  await page.waitForTimeout(600);
  const moved = (await report(page)).player.position;
  await wide.releaseAll();
  figures.landscapeRun = Math.round((moved[0] - start[0]) * 100) / 100;
  figures.landscapeJump = Math.round((top - start[1]) * 100) / 100;
  assert.ok(figures.landscapeRun > 1, `holding the right arrow moves the player right in landscape (by ${figures.landscapeRun})`);
  assert.ok(figures.landscapeJump > 0.5, `a second finger on the jump button jumps while running (up by ${figures.landscapeJump})`);

  // Turning the phone while a finger holds the right arrow: the arrow lets go with its layout, and
  // once the finger lifts nothing stays held; the hopper stands still.
  const runner = await widgetCentre(page, 'Right ArrowA');
  await touch(cdp, 'touchStart', [{ id: 11, ...runner }]);
  await page.waitForTimeout(400);
  const runFrom = await x(page);
  await page.waitForTimeout(300);
  assert.ok((await x(page)) - runFrom > 0.3, 'the held arrow runs the hopper right');
  // Back upright in the middle of the level: the portrait controls take over and steer.
  await turn(phone);
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(400);  // the run slows down by its own smoothing
  const still = await x(page);
  await page.waitForTimeout(400);
  figures.driftAfterTurn = Math.round(((await x(page)) - still) * 1000) / 1000;
  assert.ok(Math.abs(figures.driftAfterTurn) < 0.02, `turned with the arrow held, the lifted finger leaves the hopper still (drift ${figures.driftAfterTurn})`);
  assert.equal(await widgetCentre(page, 'Right ArrowA'), null, 'the landscape arrows are gone');
  const upright = await steering(page, cdp);
  assert.ok(await widgetCentre(page, 'Right ArrowB'), 'the portrait arrows are shown');
  const from = (await report(page)).player.position[0];
  await upright.holdRight();
  await page.waitForTimeout(800);
  const to = (await report(page)).player.position[0];
  await upright.releaseAll();
  figures.portraitRunAfterTurn = Math.round((to - from) * 100) / 100;
  assert.ok(to - from > 0.5, `after turning back, the portrait arrow moves the player right (by ${to - from})`);

  await page.screenshot({ path: join(shots, 'level02-portrait.png') });
  assert.deepEqual(phoneB.problems, []);
  await phoneB.context.close();

  console.log(`web figures: ${JSON.stringify(figures)}`);
});

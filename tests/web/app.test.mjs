// The web build as a phone app, in headless Chromium: what the first visit downloads (compressed,
// at most 4 MB) and that its loading screen counts to 100 %; that the page's thread idles while
// Level01 plays at the display's rate, and that a frame's own work stays small on a slow phone
// (4x CPU throttling); that the manifest and its icons are there and the service worker takes
// over, so that a second visit starts with the network off; and that Exit says goodbye and
// Play again starts the game anew. Run by `scripts/web.sh --test` after browser.test.mjs.
// It prints one line `app figures: {...}`. SKOKAN_WEB_DIR serves another build folder (an older
// build gives the figures to compare with; the checks may then fail).
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openPhone, report, tap, touch, waitForScene, widgetCentre } from './phone.mjs';
import { serve } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = resolve(process.env.SKOKAN_WEB_DIR || join(here, '../../build-web'));
// A phone on a good mobile network: 9 Mbit/s down, 1.5 up, 70 ms there and back.
const mobile = { offline: false, latency: 70, downloadThroughput: (9e6 / 8), uploadThroughput: (1.5e6 / 8) };

const firstFrame = (page, timeout = 90000) =>
  page.waitForFunction(() => window.Module && Module.skokanFirstFrameAt > 0, null, { timeout });

// Bytes that came over the network for the page, counted by the browser (compressed, headers in).
function countBytes(cdp) {
  const counted = { bytes: 0, files: {} };
  const urls = {};
  cdp.on('Network.responseReceived', (e) => { urls[e.requestId] = e.response.url; });
  cdp.on('Network.loadingFinished', (e) => {
    counted.bytes += e.encodedDataLength;
    const name = (urls[e.requestId] || '?').replace(/^.*\//, '') || 'index.html';
    counted.files[name] = (counted.files[name] || 0) + e.encodedDataLength;
  });
  return cdp.send('Network.enable').then(() => counted);
}

// The share of the page's main thread that is idle over `ms`, from a CPU profile of it.
async function idleShare(cdp, ms) {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 1000 });
  await cdp.send('Profiler.start');
  await new Promise((ok) => setTimeout(ok, ms));
  const { profile } = await cdp.send('Profiler.stop');
  await cdp.send('Profiler.disable');
  const idleNodes = new Set(profile.nodes.filter((n) => n.callFrame.functionName === '(idle)').map((n) => n.id));
  let idle = 0, all = 0;
  profile.samples.forEach((id, i) => {
    const dt = profile.timeDeltas[i] || 0;
    all += dt;
    if (idleNodes.has(id)) idle += dt;
  });
  return all > 0 ? idle / all : 0;
}

const frameWork = (page, last) =>
  page.evaluate((n) => JSON.parse(Module.UTF8ToString(Module.ccall('skokan_frame_work', 'number', ['number'], [n]))), last);

async function startLevel01(page, cdp) {
  await waitForScene(page, 'MainMenu');
  await page.waitForTimeout(300);
  for (const name of ['Play Button B', 'Level 1B', 'OK 1B', 'Play 1B']) await tap(page, cdp, name);
  await waitForScene(page, 'Level01');
  await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._skokan_report())).player?.enabled === true,
                             null, { timeout: 30000 });
}

test('the web build is a phone app: small, idle between frames, installable, offline, with a way out', { timeout: 300000 }, async (t) => {
  const profile = mkdtempSync(join(tmpdir(), 'skokan-app-'));
  const { server, url, sent } = await serve(site);
  const opened = [];
  t.after(async () => {
    for (const b of opened) await b.context.close().catch(() => {});
    server.close();
    rmSync(profile, { recursive: true, force: true });
  });
  const figures = {};
  t.after(() => console.log(`app figures: ${JSON.stringify(figures)}`));

  // --- The first visit, over a mobile network ---------------------------------------------------
  const phone = await openPhone(profile, { deviceScaleFactor: 1 });
  opened.push(phone);
  const { page, cdp } = phone;
  const counted = await countBytes(cdp);
  await cdp.send('Network.emulateNetworkConditions', mobile);
  const progress = [];
  await page.exposeFunction('skokanSawProgress', (p) => progress.push(p));
  await page.addInitScript(() => {
    // Notes what the loading screen shows as it changes.
    new MutationObserver(() => {
      const text = document.getElementById('loading-text');
      if (text) window.skokanSawProgress(text.textContent);
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
  await page.goto(url);
  assert.ok(await page.isVisible('#loading'), 'the loading screen is shown at once');
  await firstFrame(page);
  figures.firstFrameMs4G = Math.round(await page.evaluate(() => Module.skokanFirstFrameAt));
  const load = await page.evaluate(() => Module.skokanLoad);
  assert.equal(load?.percent, 100, `the loading screen reached 100 % (${JSON.stringify(load)})`);
  assert.ok(progress.some((p) => / of .* %$/.test(p)), `the loading screen showed bytes and percent (${progress.slice(0, 3)})`);
  assert.equal(await page.isVisible('#loading'), false, 'the loading screen is gone once the game draws');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  // (The service worker's own copy of the files for offline play counts too: the server's count.)
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(500);
  figures.firstLoadBytes = { browser: counted.bytes, server: sent().bytes, requests: sent().requests };
  figures.firstLoadFiles = counted.files;
  for (const bytes of [counted.bytes, sent().bytes])
    assert.ok(bytes <= 4 * 1024 * 1024, `the first visit transferred ${bytes} bytes, at most 4 MB`);

  // --- Installable: the manifest, its icons, the service worker ----------------------------------
  const installable = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push({ sizes: icon.sizes, got: `${image.naturalWidth}x${image.naturalHeight}` });
    }
    const registration = await navigator.serviceWorker.ready;
    return { manifest, icons, worker: !!registration.active };
  });
  assert.equal(installable.manifest.name, 'Skokan');
  assert.equal(installable.manifest.display, 'standalone');
  assert.equal(installable.manifest.orientation, 'any');
  assert.ok(installable.manifest.theme_color && installable.manifest.start_url, 'the manifest names a colour and a start');
  for (const icon of installable.icons) assert.equal(icon.got, icon.sizes, 'each icon is there, at its size');
  assert.ok(installable.icons.some((i) => i.sizes === '192x192') && installable.icons.some((i) => i.sizes === '512x512'));
  assert.ok(installable.worker, 'the service worker is active');

  // --- Level01 at the display's rate: the page's thread mostly idle -----------------------------
  await startLevel01(page, cdp);
  const right = (await widgetCentre(page, 'Right ArrowB')) || (await widgetCentre(page, 'Right ArrowA'));
  if (right) await touch(cdp, 'touchStart', [{ id: 3, ...right }]);
  else await page.keyboard.down('ArrowRight');
  const before = await report(page);
  const began = Date.now();
  figures.idleShare = Math.round((await idleShare(cdp, 20000)) * 1000) / 1000;
  const after = await report(page);
  figures.fps = Math.round(((after.frame - before.frame) * 10000) / (Date.now() - began)) / 10;
  figures.work = await frameWork(page, 600);
  if (right) await touch(cdp, 'touchEnd', []);
  else await page.keyboard.up('ArrowRight');
  assert.ok(figures.idleShare >= 0.5, `the page's thread is idle ${figures.idleShare * 100} % of the time, at least half`);
  assert.ok(figures.fps >= 58, `Level01 runs at ${figures.fps} frames a second, at least 58`);

  // A slow phone: the processor four times slower, the game's own work per frame under 4 ms.
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.waitForTimeout(5000);
  figures.workThrottled4x = await frameWork(page, 200);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  assert.ok(figures.workThrottled4x.medianMs < 4, `a frame's own work at 4x throttling is ${figures.workThrottled4x.medianMs} ms (median)`);

  // --- The second visit, with the network off ---------------------------------------------------
  await page.reload();
  await firstFrame(page);
  assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the service worker controls the page after a reload');
  await page.context().setOffline(true);
  await page.reload();
  await firstFrame(page);
  await waitForScene(page, 'MainMenu', 60000);
  figures.offline = 'menu reached';

  // --- Exit: goodbye, and the game again ----------------------------------------------------------
  await page.waitForTimeout(300);
  await tap(page, cdp, 'Exit Button B');
  await page.waitForSelector('#thanks', { state: 'visible', timeout: 10000 });
  assert.match(await page.textContent('#thanks'), /Thanks for playing/);
  await page.click('#thanks-again');
  await firstFrame(page);
  assert.equal((await report(page)).scene, 'Start', 'Play again starts the title card');
  await page.context().setOffline(false);

  assert.deepEqual(phone.problems, []);
});

test('a file that fails to load is named, and Try again loads the game', { timeout: 120000 }, async (t) => {
  const profile = mkdtempSync(join(tmpdir(), 'skokan-app-'));
  const { server, url } = await serve(site);
  const phone = await openPhone(profile, { deviceScaleFactor: 1 });
  t.after(async () => {
    await phone.context.close().catch(() => {});
    server.close();
    rmSync(profile, { recursive: true, force: true });
  });
  const { page } = phone;
  // The server fails the packed assets once, as a dropped mobile connection would.
  let failed = 0;
  await page.route('**/skokan.data', (route) => (failed++ === 0 ? route.fulfill({ status: 503, body: 'busy' }) : route.continue()));
  await page.goto(url);
  await page.waitForSelector('#loading-problem', { state: 'visible', timeout: 60000 });
  assert.match(await page.textContent('#loading-problem-text'), /skokan\.data could not be loaded \(the server answered 503\)/);
  await page.click('#loading-retry');
  await firstFrame(page);
  assert.equal((await report(page)).scene, 'Start', 'the game starts after the retry');
});

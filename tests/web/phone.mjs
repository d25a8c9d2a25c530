// What the browser tests share: the system's Chromium as a phone (portrait, touch, mobile), the
// game's report and widgets read through the module's exports, and fingers on the screen through
// Chromium's DevTools protocol.
import { chromium } from 'playwright-core';
import assert from 'node:assert/strict';
import { statSync } from 'node:fs';
import { delimiter, join } from 'node:path';

export const phone = { width: 390, height: 844 };  // CSS pixels of a common phone, held upright

// The browser: SKOKAN_CHROMIUM, or chromium found on PATH.
export function findChromium() {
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
export async function openPhone(profile, { deviceScaleFactor = 2, viewport = phone } = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    viewport,
    screen: viewport,
    deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
    args: [
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic',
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

export const report = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._skokan_report())));

export async function waitForScene(page, scene, timeout = 30000) {
  await page.waitForFunction(
    (s) => JSON.parse(Module.UTF8ToString(Module._skokan_report()))?.scene === s, scene, { timeout });
}

// The centre of a shown widget, in the page's CSS pixels.
export async function widgetCentre(page, name) {
  return page.evaluate((n) => {
    const w = JSON.parse(Module.UTF8ToString(Module.ccall('skokan_widget', 'number', ['string'], [n])));
    if (!w) return null;
    const box = Module.canvas.getBoundingClientRect();
    const sx = box.width / w.screenWidth, sy = box.height / w.screenHeight;
    return { x: box.left + (w.x + w.width / 2) * sx, y: box.top + (w.y + w.height / 2) * sy,
             width: w.width * sx, height: w.height * sy };
  }, name);
}

// Puts the given fingers ({id, x, y}) on the screen (touchStart), or lifts them (touchEnd; every
// finger with []).
export async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 8, radiusY: 8, force: 1 })),
  });
}

export async function tap(page, cdp, name) {
  const at = await widgetCentre(page, name);
  assert.ok(at, `the widget '${name}' is shown`);
  await touch(cdp, 'touchStart', [{ id: 1, ...at }]);
  await page.waitForTimeout(120);  // a few frames held, as a finger does
  await touch(cdp, 'touchEnd', []);
  await page.waitForTimeout(250);
  return at;
}

// The browser build played in headless Chromium (the system's, driven by
// playwright-core), served as scripts/web.sh --serve serves it:
//   - a phone (360x640 CSS pixels at ratio 3, touch): the drawing buffer is
//     capped at 540x960 and fills the screen, ?scale=3 asks for the full
//     1080x1920; a tap starts the run and a drag of one finger (real touch
//     events through the DevTools protocol) steers the runner into the panel
//     on that side of the first gate;
//   - safe-area insets (emulated): upright, all four sides reach the game's
//     safe area; held sideways, the notch beside the 9:16 canvas does not;
//   - two tabs: the second says on screen that it does not save, and the
//     first's progress is never lowered by it; the first tab, reloaded the
//     moment its runner reaches the goal, keeps that stage's save;
//   - offline: a second visit starts from the service worker's copy with the
//     network gone, and a new build replaces that copy;
//   - no page logs an error to the console.
//   node tests/web/browser-test.mjs SITE_DIR SHOT_DIR
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { createRequire } from 'node:module';
import { createSiteServer } from '../../scripts/web-serve.mjs';
// playwright-core is installed by the test command into build/web-test.
const require = createRequire(path.join(path.resolve(process.env.QR_WEB_TEST_MODULES || '.'), 'x.js'));
const { chromium } = require('playwright-core');

const site = path.resolve(process.argv[2] || '');
const shots = process.argv[3] || '.';
fs.mkdirSync(shots, { recursive: true });

const server = createSiteServer(site);
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

let failures = 0;
const started = Date.now();
const check = (ok, what) => {
  console.log(`${ok ? 'ok' : 'FAILED'} (${((Date.now() - started) / 1000).toFixed(1)} s): ${what}`);
  if (!ok) failures++;
};
const errors = [];
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
async function newPage(ctx) {
  const page = await ctx.newPage();
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return page;
}
const eventLines = (page) => page.evaluate(() => (window.quizEvents ? window.quizEvents() : ''))
  .then((t) => t.split('\n').filter(Boolean).map((l) => JSON.parse(l)));
async function waitForEvent(page, name, timeout = 120000) {
  await page.waitForFunction((n) => window.quizEvents && window.quizEvents().includes(`"event":"${n}"`), name,
    { timeout, polling: 20 });
  return (await eventLines(page)).find((e) => e.event === name);
}
// QR_WEB_TEST_ONLY=phone,insets,tabs,offline picks parts (all by default).
const only = (process.env.QR_WEB_TEST_ONLY || '').split(',').filter(Boolean);
const want = (part) => only.length === 0 || only.includes(part);
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The first visit of the offline part comes first: the browser puts off
// checking a newly installed worker for an update for a while.
const firstVisit = want('offline') ? (async () => {
  const ctx = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await newPage(ctx);
  await page.goto(base + '?autoplay=idle');
  await waitForEvent(page, 'OnLoadCompleted');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cachesBefore = await page.evaluate(() => caches.keys());
  await page.goto('about:blank');
  return { ctx, page, cachesBefore };
})() : null;
await firstVisit;

// --- A phone: the drawing buffer, and a finger's drag steering the runner.
if (want('phone')) {
  const ctx = await browser.newContext(PHONE);
  const page = await newPage(ctx);
  await page.goto(base + '?scale=3&sw=0&trace=1');
  await waitForEvent(page, 'OnLoadCompleted');
  const asked = await page.evaluate(() => [canvas.width, canvas.height]);
  check(asked[0] === 1080 && asked[1] === 1920, `?scale=3 draws every screen pixel (${asked})`);
  const trace = (await page.evaluate(() => window.quizTrace())).split('\n').filter(Boolean);
  check(trace.length > 0 && trace.every((l) => typeof JSON.parse(l).frame === 'number'),
    `window.quizTrace() gives the frame trace (${trace.length} frames)`);

  // Stage 6 starts with a gate of three panels: a runner that is not steered
  // runs into the middle one.
  await page.goto(base + '?stage=6&sw=0');
  const built = await waitForEvent(page, 'OnLoadCompleted');
  const size = await page.evaluate(() => ({ w: canvas.width, h: canvas.height, cssW: canvas.clientWidth,
                                            cssH: canvas.clientHeight }));
  check(size.w * size.h <= 540 * 960 && size.w === 540 && size.h === 960,
    `a 360x640 screen at ratio 3 draws 540x960, not 1080x1920 (${size.w}x${size.h})`);
  check(size.cssW === 360 && size.cssH === 640, `the canvas fills the phone's screen (${size.cssW}x${size.cssH} CSS px)`);
  const scrolls = await page.evaluate(() => getComputedStyle(document.body).touchAction);
  check(scrolls === 'none', `the page neither scrolls nor zooms under a finger (touch-action ${scrolls})`);

  const touch = await ctx.newCDPSession(page);
  const finger = (type, x, y) => touch.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 0 }] });
  await finger('touchStart', 180, 400);
  await finger('touchEnd', 180, 400);
  await waitForEvent(page, 'OnTouchGameStartArea', 10000);
  // To the side of the correct panel when it is at a side, else into the
  // left one (wrong): either way not where an unsteered runner goes.
  const gate = built.gates[0];
  const toRight = gate.answers > 1 && gate.slot === gate.answers - 1;
  const expected = gate.slot === 0 || toRight ? 'OnCollideCorrectWall' : 'OnCollideInCorrectWall';
  let x = 180;
  await finger('touchStart', x, 450);
  for (let i = 0; i < 20; i++) {
    x += toRight ? 6 : -6;
    await finger('touchMove', x, 450);
    await page.waitForTimeout(40);
  }
  await finger('touchEnd', x, 450);
  await page.waitForFunction(() => /"event":"OnCollide(In)?CorrectWall"/.test(window.quizEvents()), null,
    { timeout: 30000 });
  const hit = (await eventLines(page)).find((e) => /^OnCollide(In)?CorrectWall$/.test(e.event));
  check(hit.event === expected,
    `a finger dragged ${toRight ? 'right' : 'left'} steers the runner into that panel ` +
    `(gate of ${gate.answers}, correct slot ${gate.slot}: ${hit.event})`);
  await page.screenshot({ path: path.join(shots, 'web-phone.png') });
  await ctx.close();
}

// --- Safe-area insets (emulated through the DevTools protocol) into the
// game's safe area, in drawing buffer pixels: a phone upright, with insets on
// all four sides, passes each of them on; held sideways, its notch at the
// left, the 9:16 canvas in the middle of the screen is clear of the notch and
// of the right edge's inset, and only the bottom one reaches it.
if (want('insets')) {
  const cases = [
    { name: 'upright', viewport: { width: 360, height: 640 }, inset: { top: 30, bottom: 20, left: 12, right: 16 },
      reaches: { top: 30, bottom: 20, left: 12, right: 16 } },
    { name: 'sideways', viewport: { width: 640, height: 360 }, inset: { top: 0, bottom: 21, left: 47, right: 12 },
      reaches: { top: 0, bottom: 21, left: 0, right: 0 } },
  ];
  for (const c of cases) {
    const ctx = await browser.newContext({ ...PHONE, viewport: c.viewport });
    const page = await newPage(ctx);
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: c.inset });
    await page.goto(base + '?autoplay=idle&sw=0');
    await waitForEvent(page, 'OnLoadCompleted');
    await page.waitForFunction(() => window.quizFrames.count > 2);
    const seen = await page.evaluate(() => ({ w: canvas.width, h: canvas.height, cssW: canvas.clientWidth,
                                              cssH: canvas.clientHeight, safe: window.quizFrames.safeArea }));
    const sx = seen.w / seen.cssW, sy = seen.h / seen.cssH, r = c.reaches;
    const expected = { x: Math.round(r.left * sx), y: Math.round(r.bottom * sy),
                       width: seen.w - Math.round(r.left * sx) - Math.round(r.right * sx),
                       height: seen.h - Math.round(r.top * sy) - Math.round(r.bottom * sy) };
    const near = (a, b) => Math.abs(a - b) <= 1;
    check(seen.safe && ['x', 'y', 'width', 'height'].every((k) => near(seen.safe[k], expected[k])),
      `a phone held ${c.name} with insets ${JSON.stringify(c.inset)}: the game's safe area is ` +
      `${JSON.stringify(seen.safe)} (expected ${JSON.stringify(expected)} in ${seen.w}x${seen.h})`);
    await page.screenshot({ path: path.join(shots, `web-insets-${c.name}.png`) });
    await ctx.close();
  }
}

// --- A reload at the goal, and two tabs. Tab A plays stage 3 (its goal
// saves stage 4) and goes away the moment its runner reaches the goal; tab B,
// opened while A's next page holds the save, plays stage 1 and would save
// stage 2.
if (want('tabs')) {
  const ctx = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const a = await newPage(ctx);
  await a.goto(base + '?autoplay=correct&stages=1&stage=3&sw=0');
  // The page itself leaves within a few milliseconds of the goal's frame.
  await waitForEvent(a, 'OnLoadCompleted');
  await Promise.all([
    a.waitForURL(/autoplay=idle/, { timeout: 120000 }),
    a.evaluate(() => {
      const t = setInterval(() => {
        if (!window.quizEvents().includes('"event":"OnGoal"')) return;
        clearInterval(t);
        location.href = '?autoplay=idle&sw=0';
      }, 0);
    }),
  ]);
  await waitForEvent(a, 'OnLoadCompleted');
  const reloaded = (await eventLines(a)).find((e) => e.event === 'OnLoadCompleted');
  check(/"stage_num":4/.test(await a.evaluate(() => window.quizSave())) && reloaded.stage === 4,
    `a reload right at the goal keeps that stage's save (stage ${reloaded.stage})`);

  const b = await newPage(ctx);
  await b.goto(base + '?autoplay=correct&stages=1&stage=1&sw=0');
  await waitForEvent(b, 'OnLoadCompleted');
  check(await a.evaluate(() => window.quizOwnsSave()) === true, 'the first tab owns the save');
  check(await b.evaluate(() => window.quizOwnsSave()) === false, 'the second tab does not');
  const notice = await b.locator('#notice').textContent();
  check(await b.locator('#notice').isVisible() && /without saving/.test(notice),
    `the second tab says so on screen ("${notice}")`);
  check(!(await a.locator('#notice').isVisible()), 'the first tab shows no such notice');
  await b.screenshot({ path: path.join(shots, 'web-second-tab.png') });
  await waitForEvent(b, 'OnGoal', 120000);
  const skipped = await waitForEvent(b, 'SaveFinished', 10000);
  check(skipped.ok === false, 'the second tab reached its goal without saving');
  const c = await newPage(ctx);
  await c.goto(base + '?autoplay=idle&sw=0');
  await waitForEvent(c, 'OnLoadCompleted');
  const stored = await c.evaluate(() => window.quizSave());
  check(/"stage_num":4/.test(stored), `the first tab's progress is not lowered by the second (${stored})`);
  await ctx.close();
}

// --- Offline: a new build replaces the service worker's copy, and a visit
// with the network gone starts from that copy.
if (want('offline')) {
  const { ctx, page, cachesBefore } = await firstVisit;

  // The next build: another page, so another worker with another cache.
  const next = fs.mkdtempSync(path.join(path.dirname(site), 'site-next-'));
  for (const name of fs.readdirSync(site))
    if (!/^(index\.html|sw\.js)/.test(name)) fs.symlinkSync(path.join(site, name), path.join(next, name));
  const page2 = fs.readFileSync(path.join(site, 'index.html'), 'utf8')
    .replace('<head>', '<head>\n<meta name="build" content="next">');
  fs.writeFileSync(path.join(next, 'index.html'), page2);
  const hash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
  fs.writeFileSync(path.join(next, 'sw.js'), fs.readFileSync(path.join(site, 'sw.js'), 'utf8')
    .replace(hash(fs.readFileSync(path.join(site, 'index.html'))), hash(page2))
    .replace(/const BUILD = "[0-9a-f]+"/, 'const BUILD = "next"'));
  server.serveSite(next);
  await page.goto(base + '?autoplay=idle');
  // The browser's own check for a new worker (the page asks for one too, a
  // second after it loads; the browser may put that off).
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  for (let i = 0; i < 150; i++) {
    const keys = await page.evaluate(() => caches.keys());
    if (keys.length === 1 && keys[0] === 'quizrunner-next') break;
    await page.waitForTimeout(200);
  }
  const cachesAfter = await page.evaluate(() => caches.keys());
  check(cachesBefore.length === 1 && cachesAfter.length === 1 && cachesAfter[0] === 'quizrunner-next',
    `a new build replaces the cached copy (${cachesBefore} -> ${cachesAfter})`);

  await ctx.setOffline(true);
  await page.reload();
  const offline = await waitForEvent(page, 'OnLoadCompleted', 60000).catch(() => null);
  check(offline !== null, 'with the network gone the page starts from the service worker\'s copy');
  const build = await page.evaluate(() => document.querySelector('meta[name=build]')?.content || 'the first');
  check(build === 'next', `offline, the page is the new build's (${build})`);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: path.join(shots, 'web-offline.png') });
  fs.rmSync(next, { recursive: true, force: true });
  await ctx.close();
}

check(errors.length === 0, `no console error${errors.length ? ': ' + errors.join(' | ') : ''}`);
await browser.close();
server.close();
console.log(failures === 0 ? 'all browser checks passed' : `${failures} browser check(s) failed`);
process.exit(failures === 0 ? 0 : 1);

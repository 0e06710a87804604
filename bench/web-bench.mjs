// The browser build's benchmark, in headless Chromium (software WebGL), on the
// site scripts/web.sh builds, served as web.sh --serve serves it:
//   - the download per file: raw, gzip and brotli bytes (what the page fetches);
//   - three cold loads (a fresh browser profile each, no service worker) on
//     localhost and throttled to 20 Mbit/s with 40 ms latency: the bytes on the
//     wire, the first game frame and the first stage built (OnLoadCompleted),
//     in ms from the start of the navigation;
//   - 30 s of autoplay at 540x960 (ratio 1), at 360x640 ratio 3 (the capped
//     default) and at 360x640 ratio 3 with ?scale=3 (every screen pixel):
//     game frames per second and the longest gap between two game frames.
//   node bench/web-bench.mjs SITE_DIR [SECONDS]        (bench/web.sh runs it)
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { createSiteServer } from '../scripts/web-serve.mjs';

const require = createRequire(path.join(path.resolve(process.env.QR_WEB_TEST_MODULES || '.'), 'x.js'));
const { chromium } = require('playwright-core');
const site = path.resolve(process.argv[2] || '');
const seconds = Number(process.argv[3] || 30);
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error('usage: node bench/web-bench.mjs SITE_DIR [SECONDS]');
  process.exit(2);
}

const kb = (n) => (n / 1024).toFixed(1).padStart(9);
console.log('== download per file (KB)');
console.log(`${'file'.padEnd(22)}${'raw'.padStart(9)}${'gzip'.padStart(9)}${'brotli'.padStart(9)}`);
const total = [0, 0, 0];
for (const name of fs.readdirSync(site).filter((n) => !/\.(gz|br)$/.test(n)).sort()) {
  const size = (f) => (fs.existsSync(f) ? fs.statSync(f).size : 0);
  const row = [size(path.join(site, name)), size(path.join(site, name + '.gz')), size(path.join(site, name + '.br'))];
  row.forEach((v, i) => { total[i] += v; });
  console.log(`${name.padEnd(22)}${kb(row[0])}${kb(row[1])}${kb(row[2])}`);
}
console.log(`${'all'.padEnd(22)}${kb(total[0])}${kb(total[1])}${kb(total[2])}`);

const stats = {};
const server = createSiteServer(site, stats);
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const DESKTOP = { viewport: { width: 540, height: 960 } };
const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

async function coldLoad(throttled) {
  for (const k of Object.keys(stats)) delete stats[k];
  const ctx = await browser.newContext(DESKTOP);
  const page = await ctx.newPage();
  if (throttled) {
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
      { offline: false, latency: 40, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8 });
  }
  await page.goto(base + '?autoplay=idle&sw=0', { waitUntil: 'commit' });
  await page.waitForFunction(() => window.quizEvents && window.quizEvents().includes('"OnLoadCompleted"'), null,
    { timeout: 120000, polling: 10 });
  const t = await page.evaluate(() => ({
    start: performance.timeOrigin, firstFrame: window.quizFrames.first, built: performance.now(),
  }));
  const wire = Object.values(stats).reduce((a, b) => a + b, 0);
  await ctx.close();
  return { firstFrame: t.firstFrame, built: t.built, wire };
}

console.log('\n== three cold loads (ms from the navigation; KB on the wire, as the browser took it: br or gzip)');
for (const throttled of [false, true]) {
  const runs = [];
  for (let i = 0; i < 3; i++) runs.push(await coldLoad(throttled));
  const list = (key) => runs.map((r) => r[key].toFixed(0)).join(', ');
  console.log(`${throttled ? '20 Mbit/s + 40 ms' : 'localhost'}: first frame ${list('firstFrame')}; ` +
    `stage built ${list('built')}; ${(runs[0].wire / 1024).toFixed(0)} KB`);
}

async function autoplay(label, options, query) {
  const ctx = await browser.newContext(options);
  const page = await ctx.newPage();
  await page.goto(base + '?autoplay=correct&stages=100&sw=0' + query);
  await page.waitForFunction(() => window.quizEvents && window.quizEvents().includes('"OnLoadCompleted"'), null,
    { timeout: 120000 });
  const size = await page.evaluate(() => `${canvas.width}x${canvas.height}`);
  const before = await page.evaluate(() => ({ ...window.quizFrames, now: performance.now() }));
  await page.evaluate(() => { window.quizFrames.worst = 0; });
  await page.waitForTimeout(seconds * 1000);
  const after = await page.evaluate(() => ({ ...window.quizFrames, now: performance.now() }));
  const fps = (after.count - before.count) / ((after.now - before.now) / 1000);
  const goals = (await page.evaluate(() => window.quizEvents())).split('\n').filter((l) => l.includes('"OnGoal"'))
    .length;
  console.log(`${label.padEnd(28)} buffer ${size.padEnd(10)} ${fps.toFixed(1).padStart(5)} fps, ` +
    `worst frame ${after.worst.toFixed(0).padStart(4)} ms, goals ${goals}`);
  await ctx.close();
}

console.log(`\n== ${seconds} s of autoplay (game frames; the game's own rate is 30)`);
await autoplay('540x960 at ratio 1', DESKTOP, '');
await autoplay('360x640 at ratio 3', PHONE, '');
await autoplay('360x640 at ratio 3, ?scale=3', PHONE, '&scale=3');
await browser.close();
server.close();

// The browser build played in headless Chromium (the system's, driven by
// playwright-core): the page loads without a console error, the canvas shows
// the stage, the bot reaches the goal, and after a reload of the page the
// saved progress says stage 2.
//   node tests/web/browser-test.mjs SITE_DIR SHOT_DIR
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
// playwright-core is installed by the test command into build/web-test.
const require = createRequire(path.join(process.env.QR_WEB_TEST_MODULES || '.', 'x.js'));
const { chromium } = require('playwright-core');

const site = process.argv[2];
const root = path.resolve(site);
const shots = process.argv[3] || '.';
fs.mkdirSync(shots, { recursive: true });
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

let failures = 0;
const check = (ok, what) => { console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`); if (!ok) failures++; };

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
const errors = [];
page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
page.on('pageerror', (e) => errors.push(String(e)));

const started = Date.now();
await page.goto(base + '?autoplay=correct&stages=1');
await page.waitForFunction(() => window.quizEvents && window.quizEvents().includes('"OnLoadCompleted"'), null, { timeout: 120000 });
console.log(`first stage built after ${Date.now() - started} ms`);
await page.waitForTimeout(1500);
await page.screenshot({ path: path.join(shots, 'web-start.png') });
// Several colours on the canvas: the stage, not a blank or one-colour frame
// (read back from a screenshot: a WebGL canvas keeps no pixels to read).
const shot = await page.locator('#canvas').screenshot();
const colours = await page.evaluate(async (b64) => {
  const img = new Image();
  img.src = 'data:image/png;base64,' + b64;
  await img.decode();
  const probe = document.createElement('canvas');
  probe.width = 54; probe.height = 96;
  const g = probe.getContext('2d');
  g.drawImage(img, 0, 0, 54, 96);
  const d = g.getImageData(0, 0, 54, 96).data;
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4) seen.add(`${d[i] >> 4},${d[i + 1] >> 4},${d[i + 2] >> 4}`);
  return seen.size;
}, shot.toString('base64'));
check(colours >= 8, `the canvas shows the stage (${colours} colour groups)`);
await page.waitForFunction(() => window.quizEvents().includes('"OnGoal"'), null, { timeout: 240000 });
check(true, 'the bot reached the goal');
await page.waitForTimeout(1000);
await page.screenshot({ path: path.join(shots, 'web-clear.png') });
await page.waitForFunction(() => window.quizRunEnded !== undefined, null, { timeout: 60000 }).catch(() => {});
await page.waitForTimeout(500);  // the save reaches the browser's storage

await page.goto(base + '?autoplay=idle&stages=1');
await page.waitForFunction(() => window.quizEvents && window.quizEvents().includes('"OnLoadCompleted"'), null, { timeout: 120000 });
const save = await page.evaluate(() => window.quizSave());
check(/"stage_num":2/.test(save), `after a reload the save says stage 2 (${save})`);
const loaded = await page.evaluate(() => window.quizEvents().split('\n').filter((l) => l.includes('"OnLoadCompleted"'))[0] || '');
check(/"stage":2/.test(loaded), 'the reloaded page builds stage 2');
check(errors.length === 0, `no console error${errors.length ? ': ' + errors.join(' | ') : ''}`);

await browser.close();
server.close();
console.log(failures === 0 ? '1 passed, 0 failed' : `0 passed, 1 failed`);
process.exit(failures === 0 ? 0 : 1);

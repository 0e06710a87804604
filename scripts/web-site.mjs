// Puts the browser build's site together:
//   node scripts/web-site.mjs WEB_DIR BUILD_APP_DIR ICON_DIR SITE_DIR
// copies the page (WEB_DIR/index.html, manifest.webmanifest), the game
// (quizrunner.js, .wasm, .data) and the icons, writes the service worker with
// every file's content hash, and writes each file's .gz and .br beside it for
// the server to send where the browser takes them.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [webDir, appDir, iconDir, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node scripts/web-site.mjs WEB_DIR BUILD_APP_DIR ICON_DIR SITE_DIR');
  process.exit(2);
}
fs.rmSync(site, { recursive: true, force: true });
fs.mkdirSync(site, { recursive: true });
const sources = [
  [webDir, 'index.html'], [webDir, 'manifest.webmanifest'],
  [appDir, 'quizrunner.js'], [appDir, 'quizrunner.wasm'], [appDir, 'quizrunner.data'],
  [iconDir, 'icon-192.png'], [iconDir, 'icon-512.png'],
];
const hashes = {};
for (const [dir, name] of sources) {
  const bytes = fs.readFileSync(path.join(dir, name));
  fs.writeFileSync(path.join(site, name), bytes);
  hashes[name] = crypto.createHash('sha256').update(bytes).digest('hex');
}
const build = crypto.createHash('sha256').update(JSON.stringify(hashes)).digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
  .replace('/*FILES*/ {}', JSON.stringify(hashes, null, 1))
  .replace("/*BUILD*/ ''", JSON.stringify(build));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

const rows = [];
for (const name of [...Object.keys(hashes), 'sw.js']) {
  const bytes = fs.readFileSync(path.join(site, name));
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  fs.writeFileSync(path.join(site, name + '.gz'), gz);
  fs.writeFileSync(path.join(site, name + '.br'), br);
  rows.push([name, bytes.length, gz.length, br.length]);
}
const kb = (n) => (n / 1024).toFixed(1).padStart(9);
console.log(`web build ${build}: ${site}`);
console.log(`${'file'.padEnd(22)}${'raw KB'.padStart(9)}${'gzip KB'.padStart(9)}${'br KB'.padStart(9)}`);
const total = [0, 0, 0];
for (const [name, raw, gz, br] of rows) {
  console.log(`${name.padEnd(22)}${kb(raw)}${kb(gz)}${kb(br)}`);
  total[0] += raw; total[1] += gz; total[2] += br;
}
console.log(`${'all'.padEnd(22)}${kb(total[0])}${kb(total[1])}${kb(total[2])}`);

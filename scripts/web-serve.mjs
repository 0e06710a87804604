// Serves the browser build's site (scripts/web.sh --serve, the browser test,
// the browser benchmark): a file's precompressed .br or .gz where the browser
// accepts it, an ETag of its content so a second visit revalidates instead of
// downloading again, and no caching of the service worker itself.
//   node scripts/web-serve.mjs SITE_DIR PORT
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Returns an http.Server for site (not yet listening). Every response it sends
// is counted into stats (bytes on the wire per path) when stats is given.
// server.serveSite(dir) serves another folder from then on (a new build).
export function createSiteServer(site, stats = null) {
  let root = path.resolve(site);
  let etags = new Map();
  const etagOf = (file) => {
    if (!etags.has(file)) etags.set(file, '"' + crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex').slice(0, 20) + '"');
    return etags.get(file);
  };
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400); res.end(); return;
    }
    const file = path.join(root, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      res.writeHead(404); res.end(); return;
    }
    const accepted = String(req.headers['accept-encoding'] || '');
    let body = file, encoding = null;
    for (const [token, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${token}\\b`).test(accepted) && fs.existsSync(file + ext)) {
        body = file + ext; encoding = token; break;
      }
    }
    const etag = etagOf(file);
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Vary': 'Accept-Encoding',
      'ETag': etag,
      // The names stay the same from build to build: always revalidate (a
      // 304 costs one round trip); the service worker makes a second visit
      // independent of the network anyway.
      'Cache-Control': path.basename(file) === 'sw.js' ? 'no-store' : 'no-cache',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers); res.end();
      if (stats) stats[name] = (stats[name] || 0);
      return;
    }
    const size = fs.statSync(body).size;
    headers['Content-Length'] = size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    if (stats) stats[name] = (stats[name] || 0) + size;
    fs.createReadStream(body).pipe(res);
  });
  server.serveSite = (dir) => {
    root = path.resolve(dir);
    etags = new Map();
  };
  return server;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site, port] = process.argv.slice(2);
  if (!site || !/^[0-9]+$/.test(port || '')) {
    console.error('usage: node scripts/web-serve.mjs SITE_DIR PORT');
    process.exit(2);
  }
  createSiteServer(site).listen(Number(port), '127.0.0.1');
}

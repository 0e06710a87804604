// The page's service worker: keeps every file of one build in one cache, so
// a second visit starts without the network. The build writes the file list
// with each file's content hash below; a new build is a new list, hence a new
// worker, which fills a new cache (checking every file against its hash) and
// then deletes the old one.
const FILES = /*FILES*/ {};
const BUILD = /*BUILD*/ '';
const CACHE = 'quizrunner-' + BUILD;

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      for (const [name, hash] of Object.entries(FILES)) {
        // Past the browser's HTTP cache: the bytes must be this build's.
        const response = await fetch(name, { cache: 'no-store' });
        if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
        const body = await response.clone().arrayBuffer();
        if ((await sha256(body)) !== hash) throw new Error(`${name} is not this build's file (a deploy under way?)`);
        await cache.put(name, response);
      }
    } catch (e) {
      await caches.delete(CACHE);  // no half-filled copy; the old worker stays
      throw e;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('quizrunner-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== location.origin) return;
  let name = url.pathname.slice(new URL(self.registration.scope).pathname.length);
  if (name === '') name = 'index.html';
  if (!(name in FILES)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    return hit || fetch(event.request);
  })());
});

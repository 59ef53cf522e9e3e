// The hosted page's service worker: the page's own files kept for visits with no network.

// It takes a newly published version at the first visit that reaches the host.
"use strict";

// Each release has a cache of its own, so that this file's bytes change with the version: the
// browser, which looks at this file at every visit, installs the new worker, which drops the
// caches of the versions before it.
const cacheName = "questmoor-edit-@VERSION@";
// The page's own files, relative to this worker's folder ("./" is the page). Nothing else is
// kept, and no other request is answered here.
const files = @FILES@;
const folder = new URL("./", self.location.href).href;
const kept = new Set(files.map((name) => new URL(name, folder).href));

// The file a request asks for, as kept: the page is asked for as the folder, as index.html or
// with a query (the address a launched file opens), and kept as the folder.
function keptName(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  url.search = "";
  url.hash = "";
  const name = url.href === new URL("index.html", folder).href ? folder : url.href;
  return kept.has(name) ? name : null;
}

// A copy of a response to keep and to answer with: a host that redirects index.html to the
// folder gives a response marked redirected, which a page's navigation refuses.
async function plain(response) {
  return new Response(await response.blob(), {
    status: response.status, statusText: response.statusText, headers: response.headers,
  });
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    for (const name of kept) {
      // Past the browser's own cache: the files of this version, not those it holds of an older.
      const response = await fetch(name, { cache: "reload" });
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      await cache.put(name, await plain(response));
    }
    // The new version takes over at once; the page the player has open was fetched fresh.
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The network first: a player online always gets what the host has now (no one is kept on an
// older version by this cache), and the copy kept is brought up to date; with no network, or a
// host that fails, the copy kept.
self.addEventListener("fetch", (event) => {
  const name = keptName(event.request);
  if (name === null) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    try {
      const response = await fetch(name, { cache: "no-cache" });
      if (response.ok) {
        const copy = await plain(response);
        await cache.put(name, copy.clone());
        return copy;
      }
      return (await cache.match(name)) ?? response;
    } catch (error) {
      const copy = await cache.match(name);
      if (copy) return copy;
      throw error;
    }
  })());
});

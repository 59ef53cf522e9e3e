// The installed app: the hosted form's service worker, which keeps the page for offline visits.

// Served from a host with its manifest (the hosted form), the page registers sw.js, which keeps
// its own files, so that it opens with no network. The page as one file has no manifest and
// registers nothing, as a page from disk cannot.

const hostedForm = document.querySelector('link[rel="manifest"]') !== null;
if (hostedForm && (location.protocol === "https:" || location.protocol === "http:") && navigator.serviceWorker) {
  // A browser that keeps no worker (a private window, storage turned off) still has the page.
  navigator.serviceWorker.register("sw.js").catch((error) => console.warn("No offline copy: " + error));
}

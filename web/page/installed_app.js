// The installed app: the hosted form's manifest and service worker, for installs and offline visits.

// The hosted form names its manifest (data-manifest on the root element); served over http(s),
// the page links it, which lets the browser install the page as an app, and registers sw.js,
// which keeps its own files, so that it opens with no network. Opened from disk it does
// neither: a browser can do nothing with them there, and reports an error for a manifest asked
// for from file://. The page as one file names no manifest and does neither anywhere.

const manifestName = document.documentElement.dataset.manifest;
if (manifestName && (location.protocol === "https:" || location.protocol === "http:")) {
  const manifestLink = document.createElement("link");
  manifestLink.rel = "manifest";
  manifestLink.href = manifestName;
  document.head.append(manifestLink);
  // A browser that keeps no worker (a private window, storage turned off) still has the page.
  navigator.serviceWorker?.register("sw.js").catch((error) => console.warn("No offline copy: " + error));
}

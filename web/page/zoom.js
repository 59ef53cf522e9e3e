// Browser zoom: the screen keeps the size that fits the window at 100 %, and the zoom enlarges it.

// The zoom enlarges the screen as it does any page (the page scrolls where it must), instead of
// the fit undoing the zoom. Zoom changes the pixel ratio and keeps the window's size in device
// pixels; a move to a screen of another density changes the ratio and keeps the size in CSS
// pixels. Safari and WebKit keep the pixel ratio at a zoom: there the window keeps its outer
// size and its inner width and height both shrink (or grow) by the zoom, which a window resized,
// or a panel docked at one side, never does to both. A phone's browser does, when it widens its
// layout viewport to a page wider than the screen: the rule is for a fine pointer (a mouse) alone.
let zoom = 1;
let lastRatio = window.devicePixelRatio;
let lastWidth = window.innerWidth;
let lastHeight = window.innerHeight;
let lastOuter = [window.outerWidth, window.outerHeight];
function browserZoom() {
  const ratio = window.devicePixelRatio;
  const width = window.innerWidth;
  const height = window.innerHeight;
  const outer = [window.outerWidth, window.outerHeight];
  const near = (a, b) => Math.abs(a - b) <= 0.02 * b;
  if (ratio !== lastRatio && near(width * ratio, lastWidth * lastRatio)) {
    zoom *= ratio / lastRatio;
  } else if (ratio === lastRatio && width !== lastWidth && matchMedia("(pointer: fine)").matches && outer[0] > 0 &&
             outer[0] === lastOuter[0] && outer[1] === lastOuter[1] && near(lastHeight / height, lastWidth / width)) {
    zoom *= lastWidth / width;
  }
  if (Math.abs(zoom - 1) < 0.01) zoom = 1;
  lastRatio = ratio;
  lastWidth = width;
  lastHeight = height;
  lastOuter = outer;
  return zoom;
}
function spaceAtNoZoom(frame) {
  const zoomNow = browserZoom();
  document.body.classList.toggle("zoomed", zoomNow > 1);
  // The frame's box, not its client size: that is rounded to whole pixels, and the screen
  // (stretched to the frame's height) would never fit a height rounded down.
  if (zoomNow === 1 && !document.body.classList.contains("scrolls")) {
    const box = frame.getBoundingClientRect();
    return { width: box.width, height: box.height };
  }
  // Zoomed in, or scrolling at the smallest text, the frame is as large as the screen: the space
  // is the window's, less what the file bar, the keys and the note take, in CSS pixels as at 100 %.
  // (The body's own height is no measure of them: it is at least the window's.)
  let around = 0;
  for (const element of document.body.children) {
    if (element === frame || element.getClientRects().length === 0) continue;
    const style = getComputedStyle(element);
    around += element.getBoundingClientRect().height + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
  }
  return { width: frame.clientWidth * zoomNow, height: window.innerHeight * zoomNow - around };
}
function refitOnNewRatio() {
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener("change", () => {
    fit();
    refitOnNewRatio();
  }, { once: true });
}
refitOnNewRatio();

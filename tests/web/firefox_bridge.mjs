// Firefox for the web tests: Debian's firefox-esr driven over WebDriver BiDi by puppeteer-core,
// one request a line on standard input ({"id", "op", "args"}), one answer a line on standard
// output ({"id", "value"} or {"id", "error"}). firefox_page.py starts one of these a page.
import { createRequire } from "node:module";
import { createInterface } from "node:readline";

// puppeteer-core as npm installed it from tests/web/package-lock.json (scripts/test --web puts it
// in tests/web/node_modules).
const modules = process.env.QUESTMOOR_NODE_MODULES;
const puppeteer = createRequire(`${modules}/`)("puppeteer-core");

const [width, height, touch, downloads, profile, windowed, userAgent] = process.argv.slice(2);
const coarse = touch === "1";
// A window on the X server of $DISPLAY instead of headless: the browser's own keys (its zoom) work.
const inWindow = windowed === "1";
const prefs = {
  // Downloads into the test's folder, without a question.
  "browser.download.dir": downloads,
  "browser.download.folderList": 2,
  "browser.download.useDownloadDir": true,
  "browser.download.always_ask_before_handling_new_types": false,
  "browser.download.start_downloads_in_tmp_dir": false,
  "browser.download.alwaysOpenPanel": false,
};
if (coarse) {
  // A touch screen: a coarse pointer for (pointer: coarse) and touch events for the page.
  Object.assign(prefs, {
    "ui.primaryPointerCapabilities": 1,
    "ui.allPointerCapabilities": 1,
    "dom.w3c_touch_events.enabled": 1,
    // What navigator.maxTouchPoints says (iPadOS is told from a Mac by it).
    "dom.maxtouchpoints.testing.value": 5,
  });
}
// Another browser's user agent (a phone's Safari), where one is given.
if (userAgent) prefs["general.useragent.override"] = userAgent;
if (inWindow) {
  // Zoom steps of a doubling each: Ctrl+plus from 100 % gives 200 %, then 400 %.
  prefs["toolkit.zoomManager.zoomValues"] = ".25,.5,1,2,4";
}
const browser = await puppeteer.launch({
  browser: "firefox",
  executablePath: "/usr/bin/firefox-esr",
  headless: !inWindow,
  userDataDir: profile,
  extraPrefsFirefox: prefs,
  args: [`--width=${width}`, `--height=${height}`],
});
const page = (await browser.pages())[0] ?? (await browser.newPage());
// A window keeps its own size (the viewport set would stay in CSS pixels at a zoom).
if (!inWindow) await page.setViewport({ width: Number(width), height: Number(height) });
const errors = [];
page.on("console", (message) => {
  if (message.type() === "error") errors.push(message.text());
});
page.on("pageerror", (error) => errors.push(String(error)));
// The prompts the page opens, by type ("beforeunload"), each dismissed: the page stays.
const dialogs = [];
page.on("dialog", (dialog) => {
  dialogs.push(dialog.type());
  dialog.dismiss().catch(() => {});
});
const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

const keyNames = {
  Enter: "Enter", Esc: "Escape", Up: "ArrowUp", Down: "ArrowDown", Right: "ArrowRight",
  Left: "ArrowLeft", Home: "Home", End: "End", PgUp: "PageUp", PgDn: "PageDown",
  BSpace: "Backspace", Tab: "Tab", Space: " ",
};
for (let n = 1; n <= 12; ++n) keyNames[`F${n}`] = `F${n}`;

const operations = {
  goto: ([url]) => page.goto(url).then(() => null),
  // A function body run in the page with its arguments (as selenium's execute_script).
  evaluate: ([body, args]) => page.evaluate(`(function () { ${body} }).apply(null, ${JSON.stringify(args)})`),
  evaluateAsync: ([body, args]) =>
    page.evaluate(`(async function () { ${body} }).apply(null, ${JSON.stringify(args)})`),
  keys: async ([words]) => {
    for (const word of words) {
      // A name with modifiers: "Alt+d", "Control+v".
      const parts = word.length > 1 && word.includes("+") ? word.split("+") : [word];
      const key = parts.pop();
      for (const modifier of parts) await page.keyboard.down(modifier);
      if (key in keyNames) await page.keyboard.press(keyNames[key]);
      else if (parts.length > 0 || [...key].length === 1) await page.keyboard.press(key);
      else await page.keyboard.type(key);
      for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
    }
    return null;
  },
  // Text as a device's keyboard gives it, one character at a time, without keys.
  sendCharacters: async ([text]) => {
    for (const character of text) await page.keyboard.sendCharacter(character);
    return null;
  },
  upload: async ([selector, path]) => {
    const input = await page.$(selector);
    await input.uploadFile(path);
    return null;
  },
  click: async ([selector]) => {
    await page.click(selector);
    return null;
  },
  // A mouse click at a point of the window.
  clickAt: async ([x, y]) => {
    await page.mouse.click(x, y);
    return null;
  },
  // A finger down and up: the touch actions of BiDi, without the altitude angle that puppeteer's
  // own tap sends and this Firefox refuses (NS_ERROR_ILLEGAL_VALUE).
  tap: async ([x, y]) => {
    await page.mainFrame().browsingContext.performActions([{
      type: "pointer", id: "finger", parameters: { pointerType: "touch" },
      actions: [{ type: "pointerMove", x, y }, { type: "pointerDown", button: 0, width: 1, height: 1 },
                { type: "pointerUp", button: 0 }],
    }]);
    return null;
  },
  // A finger put down and held still, then lifted: a long press.
  hold: async ([x, y, milliseconds]) => {
    await page.mainFrame().browsingContext.performActions([{
      type: "pointer", id: "finger", parameters: { pointerType: "touch" },
      actions: [{ type: "pointerMove", x, y }, { type: "pointerDown", button: 0, width: 1, height: 1 },
                { type: "pause", duration: milliseconds }, { type: "pointerUp", button: 0 }],
    }]);
    return null;
  },
  // A finger put down, moved up or down in steps and lifted.
  swipe: async ([x, fromY, toY]) => {
    const moves = [1, 2, 3, 4, 5].map((step) => ({
      type: "pointerMove", x, y: Math.round(fromY + (toY - fromY) * step / 5), duration: 20,
    }));
    await page.mainFrame().browsingContext.performActions([{
      type: "pointer", id: "finger", parameters: { pointerType: "touch" },
      actions: [{ type: "pointerMove", x, y: fromY }, { type: "pointerDown", button: 0, width: 1, height: 1 },
                ...moves, { type: "pointerUp", button: 0 }],
    }]);
    return null;
  },
  // The page sent away as a link would: "asked" when a beforeunload prompt came first (and was
  // dismissed), "left" when the page went without one, "stayed" when neither came in the time.
  leave: async ([url, milliseconds]) => {
    dialogs.length = 0;
    const start = page.url();
    await page.evaluate(`setTimeout(() => { location.href = ${JSON.stringify(url)}; }, 0)`);
    for (const end = Date.now() + milliseconds; Date.now() < end; await pause(50)) {
      if (dialogs.includes("beforeunload")) return "asked";
      if (page.url() !== start) return "left";
    }
    return "stayed";
  },
  // The viewport in CSS pixels, with a pixel ratio where one is given (zoom, a denser screen).
  viewport: async ([w, h, ratio]) => {
    await page.setViewport({ width: w, height: h, ...(ratio ? { deviceScaleFactor: ratio } : {}) });
    return null;
  },
  // A script run in every document before the page's own.
  preload: async ([source]) => {
    await page.evaluateOnNewDocument(source);
    return null;
  },
  screenshot: async ([path]) => {
    await page.screenshot({ path });
    return null;
  },
  errors: async () => errors.splice(0),
  close: async () => {
    await browser.close();
    return null;
  },
};

const lines = createInterface({ input: process.stdin });
console.log(JSON.stringify({ id: 0, value: "ready" }));
for await (const line of lines) {
  const { id, op, args } = JSON.parse(line);
  try {
    const value = await operations[op](args ?? []);
    console.log(JSON.stringify({ id, value: value === undefined ? null : value }));
  } catch (error) {
    console.log(JSON.stringify({ id, error: String(error?.stack ?? error) }));
  }
  if (op === "close") break;
}
process.exit(0);

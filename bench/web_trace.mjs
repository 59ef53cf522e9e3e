// Where the web page's first frame spends its time: Chromium's own trace of the navigation to the
// first frame painted, its CPU slowed (six times unless told), the page served from 127.0.0.1.
// Prints, for each run, the time of the first frame drawn and painted and what kept the page's
// main thread busy until then: each kind of trace event by its own time (less the events inside
// it), the longest first; and the JavaScript functions the sampling profiler found most often.
// With a file name, writes the last run's trace there, to open in Chromium's DevTools
// (Performance, Load profile).
//   node bench/web_trace.mjs PAGE [SLOWDOWN] [RUNS] [TRACE-FILE]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const modules = process.env.QUESTMOOR_NODE_MODULES ?? path.join(here, "..", "tests", "web", "node_modules");
const { default: puppeteer } = await import(path.join(modules, "puppeteer-core", "lib", "esm", "puppeteer",
                                                      "puppeteer-core.js"));
const [pageFile, slowdown = "6", runs = "3", traceFile = ""] = process.argv.slice(2);
if (!pageFile) {
  console.error("usage: node bench/web_trace.mjs PAGE [SLOWDOWN] [RUNS] [TRACE-FILE]");
  process.exit(2);
}
const page = fs.readFileSync(pageFile);
const server = http.createServer((request, response) => {
  response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
  response.end(page);
});
await new Promise((listening) => server.listen(0, "127.0.0.1", listening));
const url = `http://127.0.0.1:${server.address().port}/${path.basename(pageFile)}`;

const browser = await puppeteer.launch({
  executablePath: "/usr/bin/chromium", headless: true,
  args: ["--disable-gpu", "--no-first-run", ...(process.getuid() === 0 ? ["--no-sandbox"] : [])],
});
const tab = await browser.newPage();
await tab.setViewport({ width: 1280, height: 800 });
await (await tab.createCDPSession()).send("Emulation.setCPUThrottlingRate", { rate: Number(slowdown) });
const categories = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "v8.execute", "toplevel",
                    "disabled-by-default-v8.cpu_profiler", "blink.user_timing", "loading"];
const shown = (entries, count) => entries.sort((a, b) => b[1] - a[1]).slice(0, count)
  .map(([name, ms]) => `    ${name.slice(0, 64).padEnd(64)} ${ms.toFixed(1).padStart(8)}`).join("\n");
try {
  for (let run = 1; run <= Number(runs); ++run) {
    await tab.goto("about:blank");
    await tab.tracing.start({ categories });
    await tab.goto(url);
    await tab.waitForFunction("questmoorPage.timings().firstPaintedAt !== null", { timeout: 60000 });
    const timings = await tab.evaluate(() => questmoorPage.timings());
    const trace = Buffer.from(await tab.tracing.stop());
    if (traceFile && run === Number(runs)) fs.writeFileSync(traceFile, trace);
    const events = JSON.parse(trace.toString()).traceEvents;
    const start = events.filter((e) => e.name === "navigationStart" && e.args?.data?.documentLoaderURL === url).pop();
    if (!start) throw new Error("the trace holds no navigation to the page");
    const end = start.ts + timings.firstPaintedAt * 1000;
    // The page's main thread: each event's own time, that of the events inside it taken out.
    const main = events.filter((e) => e.pid === start.pid && e.tid === start.tid && e.ph === "X" && e.dur !== undefined &&
                                      e.ts >= start.ts && e.ts < end).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
    const own = new Map();
    const open = [];
    for (const event of main) {
      while (open.length > 0 && open.at(-1).ts + open.at(-1).dur <= event.ts) open.pop();
      const length = Math.min(event.dur, end - event.ts) / 1000;
      const parent = open.at(-1);
      if (parent) own.set(parent.name, (own.get(parent.name) ?? 0) - Math.min(length, (parent.ts + parent.dur - event.ts) / 1000));
      own.set(event.name, (own.get(event.name) ?? 0) + length);
      open.push(event);
    }
    // The sampling profiler's samples until the first paint, by function (line from 1).
    const functions = new Map();
    const nodes = new Map();
    let at = events.find((e) => e.pid === start.pid && e.name === "Profile")?.args.data.startTime ?? 0;
    for (const chunk of events.filter((e) => e.pid === start.pid && e.name === "ProfileChunk")) {
      const data = chunk.args.data;
      for (const node of data.cpuProfile?.nodes ?? []) nodes.set(node.id, node);
      const samples = data.cpuProfile?.samples ?? [];
      const deltas = data.timeDeltas ?? [];
      for (let i = 0; i < samples.length; ++i) {
        at += deltas[i];
        const frame = nodes.get(samples[i])?.callFrame;
        if (!frame || at < start.ts || at > end) continue;
        const name = `${frame.functionName || "(anonymous)"}${frame.lineNumber >= 0 ? ":" + (frame.lineNumber + 1) : ""}`;
        functions.set(name, (functions.get(name) ?? 0) + (deltas[i + 1] ?? 0) / 1000);
      }
    }
    console.log(`run ${run}, CPU slowed ${slowdown} times: first frame drawn ${timings.firstFrameAt.toFixed(1)} ms,` +
                ` painted ${timings.firstPaintedAt.toFixed(1)} ms (traced, so slower than bench/web's)`);
    console.log("  the main thread's own time by event (ms):\n" + shown([...own], 16));
    console.log("  JavaScript by function, sampled (ms):\n" + shown([...functions], 12));
  }
} finally {
  await browser.close();
  server.close();
}

// The exported demo page: its total download and its start-up to the first
// screen in Debian's Chromium, each load in a fresh browser context (nothing
// cached), served from 127.0.0.1.
//   node bench/web_page_metrics.mjs QUILLON_TOOL STORY [LOADS]
// Needs playwright-core in tests/web (npm ci there).
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { chromium } from "../tests/web/node_modules/playwright-core/index.mjs";
import { chromiumPath, serve } from "../tests/web/support.mjs";

const [tool, story, loadsText = "10"] = process.argv.slice(2);
const loads = Number(loadsText);
const folder = mkdtempSync(join(tmpdir(), "quillon-web-bench-"));
const site = join(folder, "site");
execFileSync(tool, ["export-web", story, site], { stdio: "pipe" });

let total = 0;
let compressed = 0;
for (const name of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  compressed += gzipped;
  console.log(`${name.padEnd(18)} ${String(bytes.length).padStart(8)} bytes  ${String(gzipped).padStart(8)} gzipped`);
}
console.log(`${"total download".padEnd(18)} ${String(total).padStart(8)} bytes  ${String(compressed).padStart(8)} gzipped`);

const server = await serve(site);
const browser = await chromium.launch({ executablePath: chromiumPath(), args: ["--no-sandbox"] });
const frames = [];
const waits = [];
for (let i = 0; i < loads; i += 1) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForFunction(() => window.quillonState?.firstKeyWaitAt !== null);
  const [firstFrame, firstWait] = await page.evaluate(
    () => [window.quillonState.firstFrameAt, window.quillonState.firstKeyWaitAt]);
  frames.push(firstFrame);
  waits.push(firstWait);
  await context.close();
}
await browser.close();
await server.close();
rmSync(folder, { recursive: true, force: true });

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const describe = (values) => `median ${median(values).toFixed(0)} ms, max ${Math.max(...values).toFixed(0)} ms`;
console.log(`${loads} loads from navigation start:`);
console.log(`  first frame on the canvas:           ${describe(frames)}`);
console.log(`  first screen shown, waiting for keys: ${describe(waits)}`);

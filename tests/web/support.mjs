// What the browser tests share: exported stories served on 127.0.0.1, Debian's
// Chromium driven by playwright-core, and the headless player's screens to
// compare the canvas with.
import { execFileSync } from "node:child_process";
import { createReadStream, mkdirSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { delimiter, join, extname, normalize, sep } from "node:path";
import { tmpdir } from "node:os";
import { chromium } from "playwright-core";

export const tool = process.env.QUILLON_TOOL;
export const sourceDir = process.env.QUILLON_SOURCE_DIR;
// Debian's Chromium: the one ctest found, else the first on the PATH.
export function chromiumPath() {
  if (process.env.QUILLON_CHROMIUM) return process.env.QUILLON_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(delimiter)) {
    const candidate = join(folder, "chromium");
    if (statSync(candidate, { throwIfNoEntry: false })?.isFile()) return candidate;
  }
  throw new Error("no chromium on the PATH; set QUILLON_CHROMIUM");
}
// How long a screen may take to appear before the test reports what differs.
export const SCREEN_TIMEOUT_MS = 15000;

const MIME_TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".qspack": "application/octet-stream",
};

export function scratchFolder(name) {
  return mkdtempSync(join(tmpdir(), `quillon-web-${name}-`));
}

// A static server of `root` on a free port of 127.0.0.1, as any web host.
export async function serve(root) {
  const server = createServer((request, response) => {
    let path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    if (path.endsWith("/")) path += "index.html";
    const file = join(root, path);
    if (!file.startsWith(root + sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": MIME_TYPES[extname(file)] || "application/octet-stream" });
    createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export function exportStory(story, output) {
  execFileSync(tool, ["export-web", story, output], { stdio: "pipe" });
}

// The headless player's screen at every key wait, played with the same keys
// (key notation of quillon-tool play): PNG file names in order, then end.png.
// A play that ends with keys to spare or with Escape exits with 0, one whose
// keys run out with 100.
const KEYS_RAN_OUT_STATUS = 100;
export function playShots(story, keys, shots) {
  try {
    execFileSync(tool, ["play", story, "--keys", keys, "--shots", shots], { stdio: "pipe" });
  } catch (error) {
    if (error.status !== KEYS_RAN_OUT_STATUS) throw error;
  }
  return readdirSync(shots).filter((name) => name.endsWith(".png")).sort();
}

export async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), args: ["--no-sandbox"] });
}

// A page that fails its test on any console error or uncaught exception
// except those the test expects.
export async function openPage(browser, url, expectedErrors = []) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
  const problems = [];
  page.on("console", (message) => {
    if (message.type() !== "error") return;
    if (!expectedErrors.some((pattern) => pattern.test(message.text()))) problems.push(message.text());
  });
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.goto(url);
  await page.waitForFunction(() => window.quillonState && window.quillonState.firstKeyWaitAt !== null);
  return { page, problems };
}

// Runs in the page: compares the canvas with the PNG at `url`, pixel for
// pixel, and names the first differing pixel and the text cells that differ.
export async function canvasMatches(page, url) {
  return page.evaluate(async (expectedUrl) => {
    const image = new Image();
    image.src = expectedUrl;
    await image.decode();
    const screen = document.getElementById("quillon-screen");
    const scratch = document.createElement("canvas");
    scratch.width = screen.width;
    scratch.height = screen.height;
    const scratchContext = scratch.getContext("2d");
    scratchContext.drawImage(image, 0, 0);
    const expected = scratchContext.getImageData(0, 0, scratch.width, scratch.height).data;
    const actual = screen.getContext("2d").getImageData(0, 0, screen.width, screen.height).data;
    let count = 0;
    let first = null;
    const cells = new Set();
    for (let i = 0; i < expected.length; i += 4) {
      if (expected[i] !== actual[i] || expected[i + 1] !== actual[i + 1] || expected[i + 2] !== actual[i + 2]) {
        const x = (i / 4) % screen.width;
        const y = Math.floor(i / 4 / screen.width);
        count += 1;
        if (first === null) {
          first = `(${x}, ${y}) is ${actual.slice(i, i + 3).join(",")}, expected ${expected.slice(i, i + 3).join(",")}`;
        }
        cells.add(`row ${Math.floor(y / 8) + 1} column ${Math.floor(x / 8) + 1}`);
      }
    }
    return { equal: count === 0, count, first, cells: Array.from(cells).slice(0, 8) };
  }, url);
}

// Waits until the canvas equals the PNG; fails with what differs.
export async function waitForScreen(page, url, what) {
  const deadline = Date.now() + SCREEN_TIMEOUT_MS;
  for (;;) {
    const result = await canvasMatches(page, url);
    if (result.equal) return;
    if (Date.now() > deadline) {
      throw new Error(`${what}: the canvas differs from ${url} in ${result.count} pixels; first ${result.first}; ` +
                      `text cells ${result.cells.join("; ")}`);
    }
    // Each check waits for the page's next animation frame, not for a time.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  }
}

// A small story folder: `pages` maps page numbers to page file lines, and
// `sprites` picture names to their rows of values.
export function writeStory(folder, { pages, sprites }) {
  mkdirSync(join(folder, "pages"), { recursive: true });
  mkdirSync(join(folder, "sprites"), { recursive: true });
  for (const [number, lines] of Object.entries(pages)) {
    const name = `L${String(1000 + Number(number)).slice(-3)}_000.mem`;
    writeFileSync(join(folder, "pages", name), lines.join("\r\n") + "\r\n");
  }
  for (const [name, rows] of Object.entries(sprites)) {
    writeFileSync(join(folder, "sprites", name), rows.map((row) => row.join(",")).join("\r\n") + "\r\n");
  }
}

export function picture(width, height, colour) {
  return Array.from({ length: height }, () => Array(width).fill(colour));
}

export function removeFolder(folder) {
  rmSync(folder, { recursive: true, force: true });
}

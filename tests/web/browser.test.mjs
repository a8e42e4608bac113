// The exported page in Debian's Chromium: real key events, the canvas read
// back and compared with the headless player's screens, the key table, the
// ending and the progress display.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { statSync, truncateSync } from "node:fs";
import { join } from "node:path";
import {
  SCREEN_TIMEOUT_MS, canvasMatches, exportStory, launch, openPage, picture, playShots, removeFolder, scratchFolder,
  serve, sourceDir, waitForScreen, writeStory,
} from "./support.mjs";

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser?.close(); });

// Exports `story` into a scratch folder and serves it; `keys` (quillon-tool
// play's notation) gives the desktop player's screens beside it in shots/.
async function exported(name, story, keys) {
  const folder = scratchFolder(name);
  const output = join(folder, "site");
  exportStory(story, output);
  const shots = keys === undefined ? [] : playShots(story, keys, join(output, "shots"));
  const server = await serve(output);
  return {
    url: server.url,
    folder: output,
    shot: (name) => server.url + "shots/" + name,
    shots,
    async close() { await server.close(); removeFolder(folder); },
  };
}

// Lines of a page file: title line, four choices, five text lines.
function pageLines(title, picture, choices = [], text = []) {
  const lines = [`${title},${picture}`];
  for (let i = 0; i < 4; i += 1) lines.push(choices[i] ?? ",0,0,");
  for (let i = 0; i < 5; i += 1) lines.push(text[i] ?? "");
  return lines;
}

// A key that types a character a US keyboard lacks, as another layout's key
// sends it: a real key-down through the DevTools protocol.
async function canvasIsBlack(page) {
  return page.evaluate(() => {
    const screen = document.getElementById("quillon-screen");
    const pixels = screen.getContext("2d").getImageData(0, 0, screen.width, screen.height).data;
    return pixels.every((value, i) => (i % 4 === 3 ? value === 255 : value === 0));
  });
}

async function pressCharacter(page, character) {
  const session = await page.context().newCDPSession(page);
  await session.send("Input.dispatchKeyEvent", {
    type: "keyDown", key: character, code: "KeyE", text: character, unmodifiedText: character,
  });
  await session.send("Input.dispatchKeyEvent", { type: "keyUp", key: character, code: "KeyE" });
  await session.detach();
}

const BACKGROUND = { "bkgd2424.VIS": picture(24, 24, 1) };

describe("the demo story", () => {
  // Each key as the browser is given it and as quillon-tool play takes it:
  // choices, one not offered, Backspace, Tab and the key it swallows, an
  // extended key, and Escape.
  const walk = [
    ["Space", " "], ["n", "n"], ["s", "s"], ["b", "b"], ["Backspace", "{Backspace}"], ["u", "u"],
    ["b", "b"], ["Tab", "{Tab}"], ["x", "x"], ["c", "c"], ["s", "s"], ["Space", " "], ["i", "i"],
    ["F1", "{F1}"], ["Escape", "{Esc}"],
  ];
  let site;
  before(async () => {
    site = await exported("demo", join(sourceDir, "stories", "demo"), walk.map(([, key]) => key).join(""));
  });
  after(async () => { await site?.close(); });

  test("a 15-key walk shows the desktop player's screen after every key", async () => {
    assert.equal(site.shots.length, walk.length + 1, "one screen per key wait and the ending");
    const { page, problems } = await openPage(browser, site.url);
    assert.equal(await page.title(), "The Keeper's Light");
    await waitForScreen(page, site.shot(site.shots[0]), "first screen");
    // The last key is Escape: the headless player's last shot is the screen
    // the window closed on, and then the window is black.
    for (let i = 0; i < walk.length - 1; i += 1) {
      await page.keyboard.press(walk[i][0]);
      await waitForScreen(page, site.shot(site.shots[i + 1]), `after key ${i + 1} (${walk[i][0]})`);
    }
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => window.quillonState.ended !== null);
    assert.ok(await canvasIsBlack(page), "the screen is black after Escape");
    assert.deepEqual(await page.evaluate(() => window.quillonState.ended), { status: 0, message: "" });
    assert.equal(await page.locator("#quillon-status").textContent(), "The story has ended.");
    assert.deepEqual(problems, []);
    // Played again from the start, as a new run of the player.
    await page.click("#quillon-restart");
    await waitForScreen(page, site.shot(site.shots[0]), "first screen of the second play");
    await page.keyboard.press("Space");
    await waitForScreen(page, site.shot(site.shots[1]), "second play after Space");
    assert.deepEqual(problems, []);
    await page.close();
  });

  test("the canvas is scaled by whole pixels and keeps the focus", async () => {
    const { page, problems } = await openPage(browser, site.url);
    const size = await page.evaluate(() => {
      const screen = document.getElementById("quillon-screen");
      return [screen.width, screen.height, screen.clientWidth, screen.clientHeight,
              getComputedStyle(screen).imageRendering];
    });
    // 1280 x 720 fits the 320 x 200 screen three times.
    assert.deepEqual(size, [320, 200, 960, 600, "pixelated"]);
    for (const key of ["Tab", "Tab", "Space", "Alt+ArrowLeft"]) await page.keyboard.press(key);
    assert.equal(await page.evaluate(() => document.activeElement.id), "quillon-screen");
    assert.equal(page.url(), site.url);
    // A click beside the screen gives it the keys back.
    await page.evaluate(() => document.getElementById("quillon-screen").blur());
    await page.mouse.click(5, 700);
    assert.equal(await page.evaluate(() => document.activeElement.id), "quillon-screen");
    // Alt+Enter puts the screen's frame in full screen and takes it back.
    await page.keyboard.press("Alt+Enter");
    await page.waitForFunction(() => document.fullscreenElement?.id === "quillon-frame");
    await page.keyboard.press("Alt+Enter");
    await page.waitForFunction(() => document.fullscreenElement === null);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe("keys", () => {
  let site;
  const story = scratchFolder("keys-story");
  before(async () => {
    // Escape, and Ctrl+[ which types it too, select this choice instead of
    // ending the story, so every row can be pressed in one play.
    writeStory(story, {
      // The text rings the bell (byte 7) at every entry of the page.
      pages: { 0: pageLines("Keys", "24,24,bkgd2424.VIS", ["\x1b,0,0,Again"], ["Ding\x07"]) },
      sprites: BACKGROUND,
    });
    site = await exported("keys", story);
  });
  after(async () => { await site?.close(); removeFolder(story); });

  const x = (code) => 255 + 256 * code;
  // The rows of the window's key table that a browser delivers to a page.
  const rows = [
    ["a", [97]], ["Shift+A", [65]], ["Space", [32]], ["Tab", [9]], ["Backspace", [8]],
    ["Enter", [13]], ["NumpadEnter", [13]], ["Control+c", [3]], ["Control+Shift+Z", [26]],
    ["Control+Enter", [10]], ["Control+Backspace", [127]], ["Control+BracketLeft", [27]],
    ["Control+Backslash", [28]], ["Control+Digit1", []], ["ArrowUp", [x(72)]], ["Delete", [x(83)]],
    ["Control+ArrowRight", [x(116)]], ["F1", [x(59)]], ["Shift+F1", [x(84)]], ["F12", [x(134)]],
    ["Shift+Tab", [x(15), 9]], ["Alt+a", []], ["Alt+ArrowUp", []], ["F10", []], ["Alt+F4", []],
    ["Control+Alt+F4", [x(107)]], ["é", [130]], ["€", [63]], ["Escape", [27]],
  ];

  test("each key press queues the codes of the desktop window", async () => {
    const { page, problems } = await openPage(browser, site.url);
    for (const [key, codes] of rows) {
      const before = await page.evaluate(() => window.quillonState.keyCodes.length);
      if (key.length === 1 && key.charCodeAt(0) > 127) {
        await pressCharacter(page, key);
      } else {
        await page.keyboard.press(key);
      }
      // A key that queues nothing is known to be done when the next one arrives.
      await page.keyboard.press("z");
      await page.waitForFunction(
        (count) => window.quillonState.keyCodes.length > count &&
          window.quillonState.keyCodes.at(-1).join() === "122", before, { timeout: SCREEN_TIMEOUT_MS })
        .catch((error) => { throw new Error(`${key}: ${error.message}`); });
      const history = await page.evaluate(() => window.quillonState.keyCodes);
      assert.deepEqual(history.at(-2), codes, key);
    }
    assert.equal(await page.evaluate(() => window.quillonState.ended), null);
    // Escape and Ctrl+[ entered the page again: three bells, the first silent,
    // before any gesture, the other two heard.
    assert.deepEqual(await page.evaluate(() => [window.quillonState.bells, window.quillonState.bellsSounded]),
                     [3, 2]);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe("the ending", () => {
  let site;
  const story = scratchFolder("abort-story");
  // No background picture: the player stops at start-up, at location 32.
  const MESSAGE = "\nAborting due to runtime error 2 (file not found) at line 32 of Quillon::()\n\n";
  before(async () => {
    writeStory(story, { pages: { 0: pageLines("Lost", "24,24,bkgd2424.VIS") }, sprites: {} });
    site = await exported("abort", story);
  });
  after(async () => { await site?.close(); removeFolder(story); });

  test("a runtime error shows the exact abort message and exit status, and plays again", async () => {
    const folder = site.url;
    const page = await browser.newPage();
    const errors = [];
    page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
    page.on("pageerror", (error) => errors.push(String(error)));
    await page.goto(folder);
    await page.waitForFunction(() => window.quillonState?.ended);
    assert.deepEqual(await page.evaluate(() => window.quillonState.ended), { status: 2, message: MESSAGE });
    assert.equal(await page.locator("#quillon-message").textContent(), MESSAGE);
    assert.equal(await page.locator("#quillon-status").textContent(),
                 "The story stopped with exit status 2.");
    assert.deepEqual(errors, [MESSAGE.trim() + " (exit status 2)"]);
    await page.click("#quillon-restart");
    await page.waitForFunction(() => window.quillonState.endings === 2);
    assert.equal(await page.evaluate(() => window.quillonState.ended.message), MESSAGE);
    assert.equal(errors.length, 2);
    await page.close();
  });
});

describe("damaged data", () => {
  let site;
  const story = scratchFolder("damaged-story");
  before(async () => {
    writeStory(story, { pages: { 0: pageLines("Keys", "24,24,bkgd2424.VIS") }, sprites: BACKGROUND });
    site = await exported("damaged", story);
  });
  after(async () => { await site?.close(); removeFolder(story); });

  // A download cut short must not play as a story with files missing.
  test("a story data file cut short is reported, not played", async () => {
    const pack = join(site.folder, "story.qspack");
    truncateSync(pack, statSync(pack).size - 1);
    const page = await browser.newPage();
    const errors = [];
    page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
    await page.goto(site.url);
    await page.waitForFunction(() => window.quillonState?.ended);
    assert.deepEqual(await page.evaluate(() => window.quillonState.ended),
                     { status: 1, message: "\nThe story's data file is damaged.\n" });
    assert.equal(await page.evaluate(() => window.quillonState.framesDrawn), 0);
    assert.deepEqual(errors, ["The story's data file is damaged. (exit status 1)"]);
    await page.close();
  });
});

describe("large pictures", () => {
  let site;
  const story = scratchFolder("progress-story");
  // Far wider than the screen, so that both passes over it take many frames;
  // red (colour 4) on a blue background.
  const WIDTH = 12000;
  const HEIGHT = 160;
  before(async () => {
    writeStory(story, {
      pages: {
        0: pageLines("Start", "24,24,bkgd2424.VIS", ['" ",1,0,Go']),
        1: pageLines("Big", `${WIDTH},${HEIGHT},big.VIS`),
      },
      sprites: { ...BACKGROUND, "big.VIS": picture(WIDTH, HEIGHT, 4) },
    });
    site = await exported("progress", story, " ");
  });
  after(async () => { await site?.close(); removeFolder(story); });

  test("the progress display is seen between frames as the picture is drawn", async () => {
    const { page, problems } = await openPage(browser, site.url);
    await waitForScreen(page, site.shot(site.shots[0]), "first screen");
    await page.evaluate(() => { window.quillonState.frames = []; });
    await page.keyboard.press("Space");
    await waitForScreen(page, site.shot(site.shots[1]), "the large picture's page");
    // Per frame: whether these points are red. The first pass grows page 1's
    // thumbnail in its map cell (x 8 to 15, y 0 to 7); the second the picture
    // on the background (rows 5 to 164).
    const points = [[12, 0], [12, 7], [159, 30], [159, 140]];
    const frames = await page.evaluate((watched) => window.quillonState.frames.map((frame) =>
      watched.map(([x, y]) => frame.data[(y * frame.width + x) * 4] === 170 &&
        frame.data[(y * frame.width + x) * 4 + 2] === 0)), points);
    const seen = JSON.stringify(frames);
    assert.ok(frames.some(([top, bottom]) => top && !bottom), `no frame showed the thumbnail half drawn: ${seen}`);
    assert.ok(frames.some(([, , top, bottom]) => top && !bottom), `no frame showed the picture half drawn: ${seen}`);
    assert.deepEqual(frames.at(-1).slice(2), [true, true]);
    assert.deepEqual(problems, []);
    await page.close();
  });
});

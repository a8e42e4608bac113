// The page around the player: loads the story's packed files, starts the
// player (quillon.js) on the canvas, hands it the keys, shows its frames and
// how the story ended. Everything the player decides happens in the player.
"use strict";

(function () {
  const SCREEN_ID = "quillon-screen";
  const BELL_HZ = 1000;
  const BELL_SECONDS = 0.25;
  // A hidden tab has no animation frames: a player waiting for one goes on
  // after this long.
  const HIDDEN_FRAME_MS = 100;
  // Room kept below the screen for the buttons and the ending's message.
  const BELOW_SCREEN_PX = 80;
  // Room for a KeyboardEvent.code ("NumpadDecimal") in the player's memory.
  const CODE_BUFFER_BYTES = 64;
  // The signals the browser's traps stand for, and their error numbers.
  const TRAP_ERRORS = [
    [/out of bounds|null function|index out of bounds|stack overflow|call stack/i, 12],
    [/divide by zero|integer overflow|float unrepresentable/i, 11],
    [/unreachable/i, 14],
  ];

  const canvas = document.getElementById(SCREEN_ID);
  const frame = document.getElementById("quillon-frame");
  const ending = document.getElementById("quillon-ending");
  const endingText = document.getElementById("quillon-message");
  const endingStatus = document.getElementById("quillon-status");
  const restartButton = document.getElementById("quillon-restart");
  const fullScreenButton = document.getElementById("quillon-full-screen");
  const context = canvas.getContext("2d", { alpha: false });

  let module = null;
  let codeBuffer = 0;
  let ready = false;
  let windowOpen = false;
  let frameWaiters = [];
  let keyWaiter = null;
  let restartWaiter = null;
  let audio = null;
  let ended = false;
  // For tests and the benchmark: what happened, in the page's own terms.
  // Times are the page's, from the start of its navigation. firstKeyWaitAt:
  // the first screen is composed and the player waits for a key (the canvas
  // shows it at the next animation frame). keyCodes: the codes each key-down
  // queued. bells: bells rung, and sounded (after a gesture). frames: when a
  // watcher sets it to an array, a copy of the canvas after every frame drawn.
  const state = {
    framesDrawn: 0, firstFrameAt: null, firstKeyWaitAt: null, ended: null, endings: 0,
    keyCodes: [], bells: 0, bellsSounded: 0, frames: null,
  };
  window.quillonState = state;

  function textOf(bytes) {
    // The message is ASCII: it is the player's own text.
    return new TextDecoder("latin1").decode(bytes);
  }

  // The largest integer scale at which the screen fits the window, beside the
  // buttons and the ending below it; in full screen, the whole screen.
  function fitScreen() {
    const below = document.fullscreenElement ? 0 : BELOW_SCREEN_PX;
    const scale = Math.max(1, Math.floor(Math.min(window.innerWidth / canvas.width,
                                                  (window.innerHeight - below) / canvas.height)));
    canvas.style.width = canvas.width * scale + "px";
    canvas.style.height = canvas.height * scale + "px";
  }

  function drawFrame() {
    const span = module._quillon_present();
    if (span >= 0) {
      const first = span >> 16;
      const last = span & 0xffff;
      const width = canvas.width;
      const start = module._quillon_frame_pixels() + first * width * 4;
      const bytes = new Uint8ClampedArray(module.HEAPU8.buffer, start, (last - first + 1) * width * 4);
      context.putImageData(new ImageData(bytes.slice(), width, last - first + 1), 0, first);
      state.framesDrawn += 1;
      if (state.frames !== null) state.frames.push(context.getImageData(0, 0, width, canvas.height));
      if (state.firstFrameAt === null) state.firstFrameAt = performance.now();
    }
    const waiting = frameWaiters;
    frameWaiters = [];
    for (const resolve of waiting) resolve();
  }

  function animationFrame() {
    if (!windowOpen) return;
    drawFrame();
    requestAnimationFrame(animationFrame);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (frame.requestFullscreen) {
      frame.requestFullscreen().catch(() => {});
    }
  }

  // Web Audio may only start after a user gesture; until then the bell is silent.
  function unlockAudio() {
    if (audio === null && window.AudioContext) audio = new AudioContext();
    if (audio !== null && audio.state === "suspended") audio.resume();
  }

  function beep() {
    state.bells += 1;
    if (audio === null || audio.state !== "running") return;
    state.bellsSounded += 1;
    const oscillator = audio.createOscillator();
    oscillator.type = "square";
    oscillator.frequency.value = BELL_HZ;
    const gain = audio.createGain();
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + BELL_SECONDS);
  }

  function modifierBits(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState("AltGraph") ? 8 : 0) | (event.getModifierState("NumLock") ? 16 : 0) |
      (event.repeat ? 32 : 0);
  }

  function onKeyDown(event) {
    unlockAudio();
    if (!ready || ended) return;
    const characters = Array.from(event.key);
    const character = characters.length === 1 ? characters[0].codePointAt(0) : 0;
    // Called directly, not through ccall: while the player sleeps, ccall
    // would take the call for one that sleeps too.
    if (codeBuffer === 0) codeBuffer = module._malloc(CODE_BUFFER_BYTES);
    module.stringToUTF8(event.code, codeBuffer, CODE_BUFFER_BYTES);
    const result = module._quillon_key_down(codeBuffer, character, modifierBits(event));
    const codes = module._quillon_last_key_codes() >> 2;
    state.keyCodes.push(Array.from(module.HEAP32.subarray(codes + 1, codes + 1 + module.HEAP32[codes])));
    if (result & 2) event.preventDefault();
    if (result & 4) toggleFullScreen();
    if ((result & 1) && keyWaiter !== null) {
      const resolve = keyWaiter;
      keyWaiter = null;
      resolve();
    }
  }

  function showEnding(status, message) {
    ended = true;
    state.ended = { status, message };
    state.endings += 1;
    endingText.textContent = message;
    endingStatus.textContent = message === "" ? "The story has ended." :
      "The story stopped with exit status " + status + ".";
    ending.hidden = false;
    if (message !== "") console.error(message.trim() + " (exit status " + status + ")");
  }

  // The calls the player makes into the page.
  const page = {
    openWindow(width, height) {
      canvas.width = width;
      canvas.height = height;
      fitScreen();
      if (!windowOpen) {
        windowOpen = true;
        requestAnimationFrame(animationFrame);
      }
    },
    closeWindow() {
      // What the window showed last stays on the canvas.
      drawFrame();
      windowOpen = false;
    },
    beep,
    nextFrame() {
      return new Promise((resolve) => {
        frameWaiters.push(resolve);
        if (document.hidden) setTimeout(resolve, HIDDEN_FRAME_MS);
      });
    },
    nextKey() {
      if (state.firstKeyWaitAt === null) state.firstKeyWaitAt = performance.now();
      return new Promise((resolve) => { keyWaiter = resolve; });
    },
    storyEnded(status, bytes) {
      showEnding(status, textOf(bytes));
    },
    nextRestart() {
      return new Promise((resolve) => { restartWaiter = resolve; });
    },
  };

  function restart() {
    if (restartWaiter === null) return;
    ended = false;
    ending.hidden = true;
    state.ended = null;
    const resolve = restartWaiter;
    restartWaiter = null;
    resolve();
    canvas.focus();
  }

  // A trap stops the module: it is reported as the signal it stands for.
  function onTrap(what) {
    if (ended || !ready) return;
    const text = String(what);
    let number = 14;
    for (const [pattern, error] of TRAP_ERRORS) {
      if (pattern.test(text)) { number = error; break; }
    }
    let message = "";
    try {
      message = module.UTF8ToString(module._quillon_signal_message(number));
    } catch (error) {
      message = "\nAborting due to runtime error " + number + "\n\n";
    }
    restartButton.disabled = true;
    showEnding(number, message);
  }

  async function start() {
    canvas.tabIndex = 0;
    canvas.addEventListener("keydown", onKeyDown);
    // A click anywhere but on a button gives the story the keys.
    document.addEventListener("click", (event) => {
      unlockAudio();
      if (!(event.target instanceof HTMLButtonElement)) canvas.focus();
    });
    restartButton.addEventListener("click", restart);
    fullScreenButton.addEventListener("click", () => { toggleFullScreen(); canvas.focus(); });
    window.addEventListener("resize", fitScreen);
    // A trap in a call the page made (a frame, a key) surfaces here.
    window.addEventListener("error", (event) => {
      if (event.error instanceof WebAssembly.RuntimeError) onTrap(event.error.message);
    });
    document.addEventListener("fullscreenchange", () => { fitScreen(); canvas.focus(); });
    // A tab hidden while the player waits for a frame gets none: it goes on.
    document.addEventListener("visibilitychange", () => {
      if (!document.hidden) return;
      const waiting = frameWaiters;
      frameWaiters = [];
      for (const resolve of waiting) resolve();
    });
    fitScreen();
    canvas.focus();
    if (window.location.protocol === "file:") {
      throw new Error("This page plays only from a web server: a browser does not let a page " +
                      "opened as a file load the story's data. In this folder, for example: " +
                      "python3 -m http.server, then open http://localhost:8000/");
    }
    const response = await fetch(canvas.dataset.story);
    if (!response.ok) throw new Error("the story's data file could not be loaded: " + response.status);
    const pack = new Uint8Array(await response.arrayBuffer());
    // The module object is this one: the player's exports and memory appear on
    // it once the runtime is ready, before the player's first frame.
    const config = {
      onRuntimeInitialized: () => { ready = true; },
      quillonStoryPack: pack,
      quillonPage: page,
      quillonMessage: (bytes) => console.error(textOf(bytes)),
      quillonExit: () => {},
      onAbort: onTrap,
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
    };
    module = config;
    await createQuillon(config);
  }

  start().catch((error) => {
    ended = true;
    endingStatus.textContent = String(error.message || error);
    ending.hidden = false;
    console.error(String(error.message || error));
  });
})();

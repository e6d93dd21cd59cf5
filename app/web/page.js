// The page around the game: options from the address, the loading bar, the start hint that
// unlocks sound, the player's store (store.js) with its one-tab rule, the safe area, the back
// button, the offline worker and its updates, and window.aerolune for tests and bug reports.
// Relies on store.js (loaded first) and emscripten's Module.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const { store, owner, describe } = window.AeroluneStore;

  function show(id, on) { $(id).hidden = !on; }

  // The page's own texts, shown before the game and its string tables load: the same
  // texts as content/Strings (a test holds them to it), chosen by the game's rule.
  const pageTexts = {
    "zh-Hans": {"page.loading": "加载中…", "page.tapToStart": "点击开始",
                "page.cannotStart": "游戏无法启动", "page.stopped": "游戏已停止：",
                "page.openElsewhere": "游戏已在别处打开",
                "page.openElsewhereWhy": "另一个标签页或窗口正在运行游戏，同一时间只有一个能保存进度。",
                "page.playHere": "在这里玩",
                "page.handedOver": "另一个标签页或窗口接管了游戏，在这里玩的进度都已保存。",
                "page.waitingForOtherTab": "正在等待另一个标签页保存…",
                "page.update": "新版本已就绪：更新",
                "page.retry": "重试",
                "page.downloadFailed": "无法下载游戏文件（{file}）。请检查网络连接后重试。",
                "page.notKeptNoStorage": "进度不会被保存：此浏览器没有给页面提供存储空间（可能是隐私窗口）。",
                "page.notKeptCannotOpen": "进度不会被保存：无法打开浏览器的存储空间（{why}）。",
                "page.saveFailedFull": "进度无法保存：此网站的浏览器存储空间已满。游戏会继续尝试。",
                "page.saveFailed": "进度无法保存（{why}）。游戏会继续尝试。"},
    "en": {"page.loading": "Loading…", "page.tapToStart": "Tap to start",
           "page.cannotStart": "Aerolune cannot start", "page.stopped": "The game stopped: ",
           "page.openElsewhere": "The game is open elsewhere",
           "page.openElsewhereWhy": "Another tab or window has it, and only one at a time keeps your progress.",
           "page.playHere": "Play here",
           "page.handedOver": "Another tab or window took it over; everything played here is saved.",
           "page.waitingForOtherTab": "Waiting for the other tab to save…",
           "page.update": "A new version is ready: update",
           "page.retry": "Try again",
           "page.downloadFailed": "The game's files could not be downloaded ({file}). Check the connection, then try again.",
           "page.notKeptNoStorage": "Progress will not be kept: this browser gives the page no storage (a private window?).",
           "page.notKeptCannotOpen": "Progress will not be kept: the browser's storage cannot be opened ({why}).",
           "page.saveFailedFull": "Progress could not be saved: the browser's storage for this site is full. The game keeps trying.",
           "page.saveFailed": "Progress could not be saved ({why}). The game keeps trying."},
  };
  // ?setting=ui.language=en wins; then the first of the browser's languages that is Chinese
  // (any region) or English; a list with neither gives English, none at all the game's own.
  function pageLanguage(search, preferred) {
    for (const [name, value] of new URLSearchParams(search))
      if (name === "setting" && value.startsWith("ui.language=") && pageTexts[value.slice(12)])
        return value.slice(12);
    for (const locale of preferred) {
      const base = locale.toLowerCase().split(/[-_]/)[0];
      if (base === "zh") return "zh-Hans";
      if (base === "en") return "en";
    }
    return preferred.length ? "en" : "zh-Hans";
  }
  const language = pageLanguage(location.search, navigator.languages || []);
  // A text with its {name} places filled from `values`.
  const say = (key, values = {}) =>
    pageTexts[language][key].replace(/\{(\w+)\}/g, (all, name) => (name in values ? values[name] : all));
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll("[data-text]"))
    element.textContent = say(element.dataset.text);

  // The one error box: the game cannot go on. `retry` offers a fresh load.
  function fail(message, retry) {
    show("loading", false);
    show("start", false);
    $("error").style.display = "flex";
    $("error-text").textContent = message;
    show("retry", !!retry);
    console.error("Aerolune: " + message);
  }

  function downloadFailed(what) {
    fail(say("page.downloadFailed", { file: what }), true);
  }

  // A notice along the top that the game goes on under: said once, gone after a while.
  let noticeTimer = 0;
  // The store names its notice by a page text's key and the values that fill it.
  function notice(kind, key, values) {
    clearTimeout(noticeTimer);
    $("notice").textContent = key ? say(key, values) : "";
    $("notice").dataset.kind = kind;
    show("notice", !!kind);
    if (kind) noticeTimer = setTimeout(() => show("notice", false), 12000);
  }
  store.notify = notice;

  // The address's parameters become the command line: ?seed=3&setting=a=b&autopilot reads as
  // --seed 3 --setting a=b --autopilot, and the game checks them as it checks its own flags.
  // What names a file or a window on the host has no meaning here and is refused.
  const refused = ["headless", "data-dir", "input", "screenshot-at", "summary", "window", "record", "help"];
  const flags = ["autopilot", "version"];
  function argumentsFromAddress(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (name === "vibration") {
        setVibration(value);
        continue;
      }
      if (!/^[a-z][a-z0-9-]*$/.test(name)) throw new Error("'" + name + "' is not an option name");
      if (refused.includes(name)) throw new Error("--" + name + " is not available in the browser");
      if (flags.includes(name)) {
        if (value !== "") throw new Error("?" + name + " takes no value (given '" + value + "')");
        args.push("--" + name);
        continue;
      }
      if (value === "") throw new Error("?" + name + "= needs a value, as in ?" + name + "=" + (name === "setting" ? "key=value" : "3"));
      args.push("--" + name, value);
    }
    return args;
  }

  // The phone buzzes on a crash and a centre ring pass; ?vibration=off (or on) is remembered
  // by this browser. Kept beside the page, not in the game's store: it is this device's.
  const VIBRATION_KEY = "aerolune-vibration";
  function setVibration(value) {
    if (value !== "on" && value !== "off") throw new Error("?vibration= takes on or off, not '" + value + "'");
    try { localStorage.setItem(VIBRATION_KEY, value); } catch (e) { /* not kept: this visit only */ }
    vibrationChoice = value;
  }
  let vibrationChoice = null;
  const vibrationOn = () => {
    if (vibrationChoice === null) {
      try { vibrationChoice = localStorage.getItem(VIBRATION_KEY) || "on"; } catch (e) { vibrationChoice = "on"; }
    }
    return vibrationChoice !== "off";
  };

  let args;
  try {
    args = argumentsFromAddress(location.search);
  } catch (e) {
    fail(e.message);
    return;
  }
  const autopilot = args.includes("--autopilot");
  // The window is the browser's: the game opens at the page's size and follows it.
  args.push("--window", Math.max(16, innerWidth) + "x" + Math.max(16, innerHeight));

  // --- pixels ---------------------------------------------------------------------------------
  // SDL sizes the canvas as CSS pixels times devicePixelRatio. The game asks for at most 2 of
  // them per CSS pixel (a 3x phone would otherwise draw 1170x2532 with bloom every frame), and
  // for fewer while frames run long: the render scale drops a step when the median frame of
  // the last two seconds is over 40 ms and climbs back under 22 ms.
  const MAX_RATIO = 2, MIN_SCALE = 0.5;
  let renderScale = 1;
  const ratio = Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
    Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio");
  if (ratio && ratio.get) {
    Object.defineProperty(window, "devicePixelRatio", { configurable: true,
      get: () => Math.min(MAX_RATIO, ratio.get.call(window)) * renderScale });
  }
  function watchFrames() {
    const times = [];
    let last = 0, since = performance.now();
    const tick = (now) => {
      if (ended) return;
      if (last && !document.hidden) times.push(now - last);
      last = now;
      if (now - since > 2000 && times.length >= 10) {
        const median = times.sort((a, b) => a - b)[times.length >> 1];
        const next = median > 40 ? Math.max(MIN_SCALE, renderScale * 0.8)
          : median < 22 ? Math.min(1, renderScale * 1.25) : renderScale;
        if (Math.abs(next - renderScale) > 0.01) {
          renderScale = next;
          window.dispatchEvent(new Event("resize"));
        }
        times.length = 0;
        since = now;
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }

  // --- the safe area ------------------------------------------------------------------------
  // env(safe-area-inset-*) as the probe's padding, in the canvas's pixels.
  function sendSafeArea() {
    if (!started || ended) return;
    const canvas = $("canvas");
    const k = canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : devicePixelRatio;
    const s = getComputedStyle($("safe"));
    const px = (v) => Math.max(0, parseFloat(v) || 0) * k;
    Module._aerolune_safe_area(px(s.paddingLeft), px(s.paddingTop), px(s.paddingRight), px(s.paddingBottom));
  }
  // After the browser and SDL have sized the canvas for the new shape.
  const safeAreaSoon = () => requestAnimationFrame(() => requestAnimationFrame(sendSafeArea));
  window.addEventListener("resize", safeAreaSoon);
  window.addEventListener("orientationchange", safeAreaSoon);

  // --- start-up -------------------------------------------------------------------------------
  let started = false, ended = false, handedOver = false;
  // Where start-up time goes, in ms since the navigation began (window.aerolune.startup).
  const startup = {};
  const mark = (name) => { if (!(name in startup)) startup[name] = Math.round(performance.now()); };
  function markFirstFrame() {
    if (ended) return;
    if (Module._aerolune_frames() > 0) mark("firstFrame");
    else requestAnimationFrame(markFirstFrame);
  }

  function endHere(text) {
    show("loading", false);
    show("start", false);
    show("handed", true);
    $("handed-text").textContent = text;
  }

  // Another tab asks for the store: this one saves, stops and says so; the lock goes once
  // the write-back is in (store.js).
  owner.onHandOver = async () => {
    handedOver = true;
    if (started && !ended) Module._aerolune_stop();
    store.flush();
    endHere(say("page.handedOver"));
  };
  // Taking it back reloads the page, which then asks at once.
  $("play-here-again").onclick = () => {
    sessionStorage.setItem("aerolune-play-here", "1");
    location.reload();
  };

  async function takeStore() {
    const asked = sessionStorage.getItem("aerolune-play-here") === "1";
    sessionStorage.removeItem("aerolune-play-here");
    if (!(await owner.tryTake())) {
      if (!asked) {
        show("loading", false);
        show("elsewhere", true);
        await new Promise((resolve) => { $("play-here").onclick = resolve; });
        show("elsewhere", false);
      }
      show("loading", true);
      $("status").textContent = say("page.waitingForOtherTab");
      await owner.takeOver();
    }
    await store.load(FS);
    store.owned = true;
    mark("storeLoaded");
  }

  const Module = {
    canvas: $("canvas"),
    arguments: args,
    aeroluneStorage: store,
    aeroluneFail: (message) => fail(message),
    aeroluneEnded() { ended = true; window.aerolune.ended = true; },
    aeroluneVibrate(ms) {
      window.aerolune.vibrations++;
      if (vibrationOn() && navigator.vibrate && !document.hidden) navigator.vibrate(ms);
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // emscripten reports "Downloading data... (loaded/total)" and then "".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      const share = m && Number(m[2]) > 0 ? Math.min(100, Math.round((100 * m[1]) / m[2])) : null;
      if (share !== null) $("fill").style.width = share + "%";
      if (share === 100) mark("dataDownloaded");
      if (!text) return;
      $("status").textContent = say("page.loading") + (share !== null ? " " + share + "%" : "");
    },
    preRun: [() => {
      addRunDependency("aerolune-store");
      takeStore().then(() => removeRunDependency("aerolune-store"),
        (e) => fail("The player's data could not be loaded: " + describe(e)));
    }],
    onRuntimeInitialized() {
      mark("runtimeReady");
      if (handedOver) return;
      $("fill").style.width = "100%";
      show("loading", false);
      // The autopilot plays on its own: nothing waits for a tap.
      show("start", !autopilot);
      started = true;
      try {
        Module.callMain(args);
      } catch (e) {
        // What the game did not catch itself (a C++ exception reaches here as a number).
        fail("The game stopped while starting: " + (typeof e === "number" ? "an unexpected error" : describe(e)) +
          "; the console says more.");
        return;
      }
      mark("mainReturned");
      markFirstFrame();
      sendSafeArea();
      // A fixed frame time runs the same pictures whatever the machine: no scaling there.
      if (!args.includes("--dt")) watchFrames();
    },
    onAbort: (what) => {
      const text = String(what);
      if (!started && /fetch|wasm|NetworkError/i.test(text)) downloadFailed("aerolune.wasm");
      else fail(say("page.stopped") + text);
    },
  };
  window.Module = Module;

  // Before the game runs, a thrown error is a load that went wrong; the data package's
  // request throws "NetworkError for: <file>" or "<status text> : <address>".
  window.addEventListener("error", (e) => {
    if (started) return;
    const text = String(e.message || e);
    const file = /NetworkError for: "?([^"\s]+)/.exec(text) || / : \S*?([^/\s]+)$/.exec(text);
    if (file) downloadFailed(file[1]);
    else fail(text);
  });
  // The wasm is fetched (the data package comes by XHR): a fetch that fails before the game
  // runs is the wasm's, and emscripten leaves that rejection unhandled.
  window.addEventListener("unhandledrejection", (e) => {
    if (started) return;
    const text = String((e.reason && e.reason.message) || e.reason);
    if (/fetch/i.test(text)) downloadFailed("aerolune.wasm");
    else fail(text);
  });
  $("retry").onclick = () => location.reload();

  const script = document.createElement("script");
  script.src = "aerolune.js";
  script.async = true;
  script.onerror = () => downloadFailed("aerolune.js");
  document.body.appendChild(script);

  // The first tap (or key) anywhere unlocks sound and takes the hint away; the same tap goes
  // on to the game.
  function unlock() {
    if (!started) return;
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== "running") context.resume();
    show("start", false);
    for (const type of ["pointerdown", "touchstart", "keydown"])
      window.removeEventListener(type, unlock, true);
  }
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, unlock, true);

  // --- the back button ------------------------------------------------------------------------
  // One entry of our own sits on top of the page's. Back takes it away; the game then either
  // uses the press (the entry goes back on) or has nothing to go back to, and the page is left.
  const guard = () => history.pushState({ aerolune: true }, "");
  guard();
  window.addEventListener("popstate", () => {
    if (started && !ended && Module._aerolune_back_key()) {
      guard();
      return;
    }
    history.back();
    // With nothing before this page there is nowhere to go: stay as before.
    setTimeout(() => { if (!document.hidden) guard(); }, 1000);
  });

  // --- offline and updates --------------------------------------------------------------------
  // The worker keeps this build's files for offline play. A newer build waits until the
  // player is on the main menu, where the offer to update interrupts nothing.
  let waitingWorker = null;
  function offerUpdate() {
    const onMenu = () => {
      const s = window.aerolune.summary();
      return s && s.screen === "Main Menu";
    };
    const check = () => {
      if (!waitingWorker) return;
      show("update", onMenu());
      setTimeout(check, 1000);
    };
    check();
  }
  $("update").onclick = () => {
    if (!waitingWorker) return;
    show("update", false);
    navigator.serviceWorker.addEventListener("controllerchange", async () => {
      store.flush();
      await store.saved();
      location.reload();
    });
    waitingWorker.postMessage({ type: "take-over" });
  };
  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").then((registration) => {
      const watch = (worker) => {
        if (!worker) return;
        const ready = () => {
          // The first worker of a page just starts keeping files: nothing to offer.
          if (worker.state === "installed" && navigator.serviceWorker.controller) {
            waitingWorker = worker;
            offerUpdate();
          }
        };
        worker.addEventListener("statechange", ready);
        ready();
      };
      watch(registration.waiting);
      registration.addEventListener("updatefound", () => watch(registration.installing));
    }, (e) => console.warn("Aerolune: no offline play: " + describe(e)));
  }

  window.aerolune = {
    ended: false,
    vibrations: 0,  // buzzes the game asked for, whether or not the device has them
    vibration: () => vibrationOn(),
    // The same object --summary writes.
    summary() {
      return started ? JSON.parse(Module.UTF8ToString(Module._aerolune_summary())) : null;
    },
    // The active UI element whose path ends with `path`, in CSS pixels of the page, or null.
    element(path) {
      if (!started) return null;
      const ptr = Module.allocateUTF8(path);
      const r = JSON.parse(Module.UTF8ToString(Module._aerolune_element(ptr)));
      Module._free(ptr);
      if (!r) return null;
      const canvas = $("canvas");
      const k = canvas.clientWidth / canvas.width;
      return { x: r.x * k, y: r.y * k, width: r.width * k, height: r.height * k };
    },
    saved: () => store.saved(),
    saveFailing: () => !!store.failing,
    storeMode: () => store.mode,
    renderScale: () => renderScale,
    startup,
    audioState: () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"),
  };
})();

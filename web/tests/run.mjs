// Browser tests of the web build: serves build/web/bin on 127.0.0.1 (tests/server.mjs), drives Debian's
// Chromium headless (WebGL 2 on SwiftShader) through Playwright and checks what a player sees.
//   node web/tests/run.mjs [--dir build/web/bin] [--shots DIR] [--only REGEX]
// Exit code 0 when every test passed; each failure is one line saying what was wrong.
import { mkdirSync, existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "./server.mjs";
import { BROWSER_OPTIONS, medianFrameGap } from "./browser.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
};
const dir = resolve(option("--dir", join(here, "../../build/web/bin")));
const shots = resolve(option("--shots", join(here, "../../build/web/shots")));
const DATA = "/home/web_user/.local/share/ringline";
const GAME_SCENE = "Scene loaded: Railway";
// Messages of the browser and the test server that say nothing about the page.
const NOISE = [/GPU stall due to ReadPixels/, /dbus/i, /favicon/];

if (!existsSync(join(dir, "ringline.wasm"))) {
    console.error(`web tests: no web build in ${dir} (cmake --preset web && cmake --build --preset web)`);
    process.exit(1);
}
mkdirSync(shots, { recursive: true });

// Served as a host serves it: compressed copies, application/wasm, revalidated caching.
const server = await serve(dir);
const base = server.url;
const browser = await chromium.launch(BROWSER_OPTIONS);

// One page with its console collected; errors are console errors, page errors and failed requests.
async function openPage(context, path = "") {
    const page = await context.newPage();
    const log = [];
    const errors = [];
    page.on("console", (m) => {
        log.push(m.text());
        if (m.type() === "error" && !NOISE.some((n) => n.test(m.text()))) errors.push(m.text());
    });
    page.on("pageerror", (e) => errors.push("page error: " + e.message));
    page.on("requestfailed", (r) => errors.push("request failed: " + r.url()));
    const started = Date.now();
    await page.goto(base + path);
    return { page, log, errors, started };
}

async function waitForLog(p, text, timeout = 30000) {
    const end = Date.now() + timeout;
    while (Date.now() < end) {
        if (p.log.some((l) => l.includes(text))) return Date.now() - p.started;
        if (p.errors.length) throw new Error(`page failed before "${text}": ${p.errors[0]}`);
        await p.page.waitForTimeout(50);
    }
    throw new Error(`"${text}" not seen within ${timeout} ms; last lines: ${p.log.slice(-3).join(" | ")}`);
}

// Colour statistics of a screenshot (or a part of it), worked out in the page from the PNG.
async function pictureStats(page, png, clip) {
    return page.evaluate(async ({ b64, clip }) => {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        const colours = new Set();
        let sum = 0, sum2 = 0, n = 0;
        const rgb = [0, 0, 0];
        for (let i = 0; i < d.length; i += 4 * 7) {
            colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
            const y = 0.3 * d[i] + 0.59 * d[i + 1] + 0.11 * d[i + 2];
            sum += y; sum2 += y * y; n++;
            for (let k = 0; k < 3; k++) rgb[k] += d[i + k];
        }
        const mean = sum / n;
        return { colours: colours.size, mean, spread: Math.sqrt(Math.max(0, sum2 / n - mean * mean)),
            rgb: rgb.map((v) => v / n), hash: Array.from(d).reduce((h, v) => (h * 31 + v) >>> 0, 7) };
    }, { b64: png.toString("base64"), clip });
}

const frameTime = (page, frames = 60) => medianFrameGap(page, frames);

const results = [];
const only = option("--only", null);
async function test(name, body) {
    if (only && !new RegExp(only).test(name)) return;
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: /tap|finger/.test(name) });
    const t0 = Date.now();
    try {
        await body(context);
        results.push({ name, ok: true });
        console.log(`ok   ${name} (${Date.now() - t0} ms)`);
    } catch (e) {
        results.push({ name, ok: false });
        console.log(`FAIL ${name}: ${e.message}`);
    } finally {
        await context.close();
    }
}
const expect = (cond, what) => {
    if (!cond) throw new Error(what);
};

await test("the page loads without console errors and reaches the game scene", async (context) => {
    const encodings = {};
    context.on("response", (r) => {
        const name = /ringline\.(js|wasm|data)$/.exec(r.url());
        if (name) encodings[name[0]] = r.headers()["content-encoding"] || "none";
    });
    const p = await openPage(context);
    const toScene = await waitForLog(p, GAME_SCENE);
    await p.page.waitForTimeout(1500);
    expect(p.errors.length === 0, "console errors: " + p.errors.join(" | "));
    expect(await p.page.isHidden("#loading"), "the loading bar is still shown");
    expect((await p.page.evaluate(() => window.ringlineLoadProgress)) === 1, "the loading bar did not reach 100%");
    const png = await p.page.screenshot({ path: join(shots, "game-scene.png") });
    const s = await pictureStats(p.page, png);
    // A blank or single-colour canvas has a handful of colours and no spread.
    expect(s.colours > 40 && s.spread > 10, `the game scene looks blank (${s.colours} colours, spread ${s.spread.toFixed(1)})`);
    // The main menu is over the world: its green "Depart" button at the lower right.
    const depart = await pictureStats(p.page, await p.page.screenshot({ clip: { x: 1010, y: 530, width: 200, height: 70 } }));
    expect(depart.rgb[1] > depart.rgb[0] + 40 && depart.rgb[1] > depart.rgb[2] + 40,
        "no Depart button at the lower right: mean colour " + depart.rgb.map((v) => v.toFixed(0)).join(","));
    // The build packs the page compressed (brotli reaches only https pages, so here it comes gzipped);
    // the loading bar above counted the wasm right all the same.
    for (const f of ["ringline.js", "ringline.wasm", "ringline.data"])
        expect(/^(br|gzip)$/.test(encodings[f]), `${f} came ${encodings[f] || "not at all"}, not compressed`);
    const ms = await frameTime(p.page);
    console.log(`     load to game scene ${toScene} ms; median frame ${ms.toFixed(1)} ms at 1280x720`);
});

await test("without WebGL 2 the page says so and loads nothing", async (context) => {
    await context.addInitScript(() => {
        const real = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === "webgl2" ? null : real.call(this, kind, ...rest);
        };
    });
    const requested = [];
    context.on("request", (r) => requested.push(r.url()));
    const p = await openPage(context);
    await p.page.waitForTimeout(1000);
    expect(await p.page.isVisible("#error"), "no message is shown");
    expect(/WebGL 2/.test(await p.page.textContent("#error")), "the message does not name WebGL 2");
    expect(!requested.some((u) => /ringline\.(js|wasm|data)$/.test(u)), "the game was downloaded anyway");
});

await test("the canvas follows the window size", async (context) => {
    const p = await openPage(context);
    await waitForLog(p, GAME_SCENE);
    const size = () => p.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    // SwiftShader is a software rasteriser: there the canvas holds 3/4 of the window's pixels each way.
    const scale = await p.page.evaluate(() => window.ringlineCanvasScale);
    expect(scale === 0.75, "on SwiftShader the canvas scale is " + scale);
    expect((await size()).join() === "960,540", "the canvas starts at " + (await size()).join("x"));
    expect((await p.page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight])).join() === "1280,720",
        "the canvas does not fill the window");
    await p.page.setViewportSize({ width: 800, height: 600 });
    await p.page.waitForTimeout(500);
    expect((await size()).join() === "600,450", "after a resize the canvas is " + (await size()).join("x"));
    const png = await p.page.screenshot({ path: join(shots, "resized.png") });
    const s = await pictureStats(p.page, png);
    expect(s.colours > 40, "the resized game scene looks blank");
    expect(p.errors.length === 0, "console errors: " + p.errors.join(" | "));
});

await test("a tap on a menu button does what a click does", async (context) => {
    const button = { x: 214, y: 390 };  // "Click me" of the UI tour at 1280x720
    const label = { x: 214, y: 470, width: 420, height: 60 };  // "Clicks: N"
    const click = await openPage(context, "?scene=UiDemo");
    await waitForLog(click, "Scene loaded: UiDemo");
    await click.page.waitForTimeout(500);
    const before = await pictureStats(click.page, await click.page.screenshot({ clip: label }));
    await click.page.mouse.click(button.x, button.y);
    await click.page.waitForTimeout(500);
    const clicked = await pictureStats(click.page, await click.page.screenshot({ clip: label }));
    expect(clicked.hash !== before.hash, "a click on the button changed nothing");

    const tap = await openPage(context, "?scene=UiDemo");
    await waitForLog(tap, "Scene loaded: UiDemo");
    await tap.page.waitForTimeout(500);
    await tap.page.touchscreen.tap(button.x, button.y);
    await tap.page.waitForTimeout(500);
    const tapped = await pictureStats(tap.page, await tap.page.screenshot({ clip: label, path: join(shots, "tapped.png") }));
    expect(tapped.hash === clicked.hash, "a tap left the button's counter different from a click");
    expect(click.errors.length + tap.errors.length === 0, "console errors: " + click.errors.concat(tap.errors).join(" | "));
});

await test("two fingers tap two buttons at once, each as its own pointer", async (context) => {
    const clickMe = { x: 214, y: 390 }, reset = { x: 466, y: 390 };
    const label = { x: 214, y: 470, width: 420, height: 60 };
    const one = await openPage(context, "?scene=UiDemo");
    await waitForLog(one, "Scene loaded: UiDemo");
    await one.page.waitForTimeout(500);
    await one.page.mouse.click(clickMe.x, clickMe.y);
    await one.page.waitForTimeout(400);
    const oneClick = await pictureStats(one.page, await one.page.screenshot({ clip: label }));

    const p = await openPage(context, "?scene=UiDemo");
    await waitForLog(p, "Scene loaded: UiDemo");
    await p.page.waitForTimeout(500);
    await p.page.mouse.click(clickMe.x, clickMe.y);
    await p.page.waitForTimeout(300);
    await p.page.mouse.click(clickMe.x, clickMe.y);
    await p.page.waitForTimeout(300);
    // Finger 1 presses "Reset", finger 2 presses "Click me", finger 1 lifts (0), then finger 2 (1).
    // A lost finger leaves 3 or 0.
    const cdp = await context.newCDPSession(p.page);
    const point = (at, id) => ({ x: at.x, y: at.y, id, radiusX: 4, radiusY: 4, force: 1 });
    const send = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
    await send("touchStart", [point(reset, 1)]);
    await p.page.waitForTimeout(250);
    await send("touchStart", [point(reset, 1), point(clickMe, 2)]);
    await p.page.waitForTimeout(250);
    await send("touchMove", [point(clickMe, 2)]);  // the points still down: finger 1 lifts
    await p.page.waitForTimeout(250);
    await send("touchEnd", []);
    await p.page.waitForTimeout(400);
    const after = await pictureStats(p.page, await p.page.screenshot({ clip: label, path: join(shots, "two-fingers.png") }));
    expect(after.hash === oneClick.hash, "two fingers did not act as two pointers (the counter is not at 1)");
    expect(one.errors.length + p.errors.length === 0, "console errors: " + one.errors.concat(p.errors).join(" | "));
});

await test("audio starts at the first tap; a hidden page stops its game and sound until shown", async (context) => {
    const p = await openPage(context);
    await waitForLog(p, GAME_SCENE);
    await p.page.waitForTimeout(500);
    const states = () => p.page.evaluate(() => window.ringlineAudioStates());
    expect((await states()).length > 0, "the game made no audio context");
    expect((await states()).every((s) => s === "suspended"), "audio ran before any tap: " + (await states()).join());
    await p.page.mouse.click(640, 600);
    await p.page.waitForFunction(() => window.ringlineAudioStates().every((s) => s === "running"), null, { timeout: 5000 });

    const frames = () => p.page.evaluate(() => Module.ringlineFrames);
    const setHidden = (hidden) => p.page.evaluate((hidden) => {
        Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await p.page.waitForTimeout(300);
    const atHide = await frames();
    await p.page.waitForTimeout(2500);
    expect((await frames()) === atHide, "frames went on while the page was hidden");
    expect((await states()).every((s) => s === "suspended"), "audio went on while the page was hidden");
    await setHidden(false);
    await p.page.waitForTimeout(2500);
    expect((await frames()) > atHide, "the game did not go on when the page was shown again");
    expect((await states()).every((s) => s === "running"), "audio did not come back when the page was shown");
    expect(p.errors.length === 0, "console errors: " + p.errors.join(" | "));
});

await test("the autopilot drives LS08 through a stop and mission 1; a reload goes on with route #2", async (context) => {
    const p = await openPage(context, "?autopilot=1&consist=LS08&fixed=0.3");
    await waitForLog(p, "autopilot: selected LS08");
    await waitForLog(p, "autopilot: departure of LS08 on route #1", 30000);
    await p.page.waitForTimeout(1500);
    const hud = await pictureStats(p.page, await p.page.screenshot({ path: join(shots, "hud-run.png") }));
    expect(hud.colours > 40 && hud.spread > 10, `the run looks blank (${hud.colours} colours, spread ${hud.spread.toFixed(1)})`);
    // SwiftShader's frame cost is mostly pixels: the rest of the run is drawn smaller to keep the test short.
    await p.page.setViewportSize({ width: 640, height: 360 });
    const granted = await waitForLog(p, "autopilot: departure granted at STOP_POINT_", 120000);
    const done = await waitForLog(p, "autopilot: mission completed: LS08 (CONVOY_LS08) mission index 0", 240000);
    console.log(`     first stop served after ${granted} ms, mission 1 completed after ${done} ms`);
    expect(p.errors.length === 0, "console errors: " + p.errors.join(" | "));
    // The completed mission is in the browser's storage once the page has written it.
    await p.page.waitForFunction(() => window.ringlineSaves > 0, null, { timeout: 15000 });
    await p.page.reload();
    p.started = Date.now();
    p.log.length = 0;
    // Without --headless the autopilot goes on with the next mission, so only the first departure counts.
    await waitForLog(p, "autopilot: departure of LS08 on route #", 60000);
    const first = p.log.find((l) => l.includes("autopilot: departure of LS08 on route #"));
    expect(first.includes("route #2"), "after the reload the autopilot started: " + first);
    expect(p.errors.length === 0, "console errors after the reload: " + p.errors.join(" | "));
});

await test("a reload keeps the saved progress; a damaged store is kept aside and reported", async (context) => {
    const first = await openPage(context);
    await waitForLog(first, GAME_SCENE);
    await first.page.waitForFunction(() => window.ringlineSaves > 0, null, { timeout: 15000 });
    const saved = await first.page.evaluate((d) => Array.from(FS.readFile(d + "/prefs.dat")), DATA);
    expect(saved.length > 0, "nothing was saved");
    await first.page.reload();
    first.started = Date.now();
    first.log.length = 0;
    await first.page.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 30000 });
    const reloaded = await first.page.evaluate((d) => FS.analyzePath(d + "/prefs.dat").exists
        ? Array.from(FS.readFile(d + "/prefs.dat")) : null, DATA);
    expect(reloaded && reloaded.join() === saved.join(), "the reloaded store differs from the saved one");
    expect(!first.log.some((l) => l.includes("moved aside")), "a good store was moved aside");

    // Damage the stored file, then reload: the game starts, says so, and keeps the damaged file.
    await first.page.evaluate((d) => new Promise((done) => {
        FS.writeFile(d + "/prefs.dat", new Uint8Array([1, 2, 3, 4, 5]));
        FS.syncfs(false, done);
    }), DATA);
    const errorsBefore = first.errors.length;
    await first.page.reload();
    first.log.length = 0;
    first.started = Date.now();
    const end = Date.now() + 30000;
    while (!first.log.some((l) => l.includes(GAME_SCENE)) && Date.now() < end) await first.page.waitForTimeout(50);
    expect(first.log.some((l) => l.includes(GAME_SCENE)), "the game did not start after the store was damaged");
    const reported = first.errors.slice(errorsBefore).filter((e) => e.includes("moved aside"));
    expect(reported.length === 1, "the damaged store was not reported once: " + first.errors.slice(errorsBefore).join(" | "));
    await first.page.waitForFunction(() => window.ringlineSaves > 0, null, { timeout: 15000 });
    const files = await first.page.evaluate((d) => FS.readdir(d), DATA);
    expect(files.some((f) => f !== "prefs.dat" && f.startsWith("prefs.dat")), "no kept-aside file: " + files.join(", "));
});

await browser.close();
await server.close();
const failed = results.filter((r) => !r.ok).length;
console.log(`web tests: ${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);

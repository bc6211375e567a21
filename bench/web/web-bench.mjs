// Figures of the web build in headless Chromium (WebGL 2 on SwiftShader): download size, the time from
// navigation to the end of the first frame that draws the main menu (with the milestones on the way,
// window.ringlineMarks of the page), and the frame time on the menu and, with --drive, while the
// autopilot drives. Medians over several fresh page loads; the machine's load shows in the ranges.
//   node bench/web/web-bench.mjs [--dir build/web/bin] [--runs 5] [--size 1280x720] [--drive]
// Needs the web build and web/node_modules (scripts/setup.sh --web).
import { readFileSync, existsSync, mkdirSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync, brotliCompressSync, constants } from "node:zlib";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const require = createRequire(join(root, "web/package.json"));
const { chromium } = require("playwright-core");
const { serve } = await import(join(root, "web/tests/server.mjs"));
const { BROWSER_OPTIONS, medianFrameGap } = await import(join(root, "web/tests/browser.mjs"));

const args = process.argv.slice(2);
const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
};
const dir = resolve(option("--dir", join(root, "build/web/bin")));
const runs = Number(option("--runs", "5"));
const [width, height] = option("--size", "1280x720").split("x").map(Number);
const drive = args.includes("--drive");
if (!existsSync(join(dir, "ringline.wasm"))) {
    console.error(`web-bench: no web build in ${dir}`);
    process.exit(1);
}

const median = (v) => {
    const s = v.filter((x) => x !== undefined).sort((a, b) => a - b);
    return s.length ? s[Math.floor((s.length - 1) / 2)] : NaN;
};
const range = (v) => {
    const s = v.filter((x) => x !== undefined).sort((a, b) => a - b);
    return s.length ? `${s[0]}–${s[s.length - 1]}` : "-";
};

// Download: what the page fetches, raw and compressed as a host would serve it.
console.log("download (bytes):");
let totals = [0, 0, 0];
for (const f of ["index.html", "ringline.js", "ringline.wasm", "ringline.data"]) {
    const b = readFileSync(join(dir, f));
    const gz = gzipSync(b, { level: 9 }).length;
    const br = brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    totals = [totals[0] + b.length, totals[1] + gz, totals[2] + br];
    console.log(`  ${f.padEnd(14)} raw ${String(b.length).padStart(9)}  gzip -9 ${String(gz).padStart(8)}  brotli 11 ${String(br).padStart(8)}`);
}
console.log(`  ${"total".padEnd(14)} raw ${String(totals[0]).padStart(9)}  gzip -9 ${String(totals[1]).padStart(8)}  brotli 11 ${String(totals[2]).padStart(8)}`);

mkdirSync(join(root, "build/web/shots"), { recursive: true });
const server = await serve(dir);
const browser = await chromium.launch(BROWSER_OPTIONS);

const frames = (page, count = 40) => medianFrameGap(page, count);

const names = new Set();
const samples = [];
for (let run = 0; run < runs; run++) {
    const context = await browser.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    const errors = [];
    let departed = false;
    page.on("pageerror", (e) => errors.push(e.message));
    page.on("console", (m) => {
        if (m.text().includes("autopilot: departure of")) departed = true;
    });
    const sent0 = server.bytesSent();
    await page.goto(server.url + (drive ? "?autopilot=1&consist=LS08" : ""));
    await page.waitForFunction(() => window.ringlineMarks && window.ringlineMarks["Railway drawn"], null,
        { timeout: 60000, polling: 50 });
    const marks = await page.evaluate(() => window.ringlineMarks);
    const sample = { ...marks, sent: server.bytesSent() - sent0 };
    await page.waitForTimeout(1000);
    if (run === 0) await page.screenshot({ path: join(root, "build/web/shots/bench-menu.png") });
    sample.menuFrame = Math.round(await frames(page));
    if (drive) {
        const end = Date.now() + 60000;
        while (!departed && Date.now() < end) await page.waitForTimeout(200);
        // Under way: the train has left the platform and the chase camera follows it.
        await page.waitForTimeout(5000);
        if (run === 0) await page.screenshot({ path: join(root, "build/web/shots/bench-driving.png") });
        sample.driveFrame = Math.round(await frames(page));
    }
    if (errors.length) console.log(`  run ${run + 1}: page errors: ${errors.join(" | ")}`);
    Object.keys(sample).forEach((k) => names.add(k));
    samples.push(sample);
    console.log(`  run ${run + 1}: menu drawn at ${marks["Railway drawn"]} ms, menu frame ${sample.menuFrame} ms` +
        (drive ? `, driving frame ${sample.driveFrame} ms` : ""));
    await context.close();
}
await browser.close();
await server.close();

console.log(`\nmedians of ${runs} loads at ${width}x${height} (ms since navigation; range in brackets):`);
const order = [...names].sort((a, b) => median(samples.map((s) => s[a])) - median(samples.map((s) => s[b])));
for (const k of order) {
    if (k === "sent") continue;
    console.log(`  ${k.padEnd(22)} ${String(median(samples.map((s) => s[k]))).padStart(6)}  [${range(samples.map((s) => s[k]))}]`);
}
console.log(`  bytes sent by the server per load: ${median(samples.map((s) => s.sent))}` +
    " (brotli copies where the build made them)");

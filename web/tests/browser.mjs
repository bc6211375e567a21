// What the browser tests and the web bench share: how headless Chromium is started and how a frame is timed.

// Software WebGL (no GPU here); no sandbox as root, where Chromium refuses it; no background traffic.
export const BROWSER_OPTIONS = {
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: [
        ...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []),
        "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--no-first-run", "--disable-quic", "--enable-unsafe-swiftshader",
    ],
};

// The median gap between the page's animation frames over `count` frames: what a player sees as the
// frame time, whatever the page's own work or the compositor adds.
export async function medianFrameGap(page, count) {
    return page.evaluate((count) => new Promise((done) => {
        const times = [];
        const tick = (t) => {
            times.push(t);
            if (times.length > count) {
                const gaps = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
                done(gaps[Math.floor(gaps.length / 2)]);
            } else requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
    }), count);
}

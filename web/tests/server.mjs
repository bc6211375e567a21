// A static server for the web build, on 127.0.0.1 only, as a web host would serve the page: the
// right types (the wasm must be application/wasm to compile while it downloads), the precompressed
// .br or .gz next to a file when the browser accepts it, and caching that never serves a stale game
// (the page and its script revalidate; the wasm and data revalidate by ETag too, since their names
// carry no version).
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, normalize, sep } from "node:path";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
    ".json": "application/json",
};

function fileInfo(path) {
    try {
        const s = statSync(path);
        return s.isFile() ? s : null;
    } catch {
        return null;
    }
}

// Starts serving dir; resolves to { url, close, bytesSent() } once it listens.
export function serve(dir, port = 0) {
    let sent = 0;
    const server = createServer((req, res) => {
        const url = new URL(req.url, "http://localhost");
        let rel;
        try {
            rel = decodeURIComponent(url.pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        if (rel.endsWith("/")) rel += "index.html";
        const path = normalize(join(dir, rel));
        if (path !== dir && !path.startsWith(dir.endsWith(sep) ? dir : dir + sep)) {
            res.writeHead(403).end();
            return;
        }
        const info = fileInfo(path);
        if (!info || (req.method !== "GET" && req.method !== "HEAD")) {
            res.writeHead(info ? 405 : 404).end();
            return;
        }
        const accepts = String(req.headers["accept-encoding"] || "");
        let body = path, encoding = null, size = info.size;
        for (const [suffix, name] of [[".br", "br"], [".gz", "gzip"]]) {
            const packed = fileInfo(path + suffix);
            if (!packed) continue;
            // Not older than the file (to the second: brotli keeps the file's time in whole seconds).
            const fresh = Math.floor(packed.mtimeMs / 1000) >= Math.floor(info.mtimeMs / 1000);
            if (fresh && new RegExp(`\\b${name}\\b`).test(accepts)) {
                body = path + suffix;
                encoding = name;
                size = packed.size;
                break;
            }
        }
        const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
        const headers = {
            "Content-Type": TYPES[extname(path)] || "application/octet-stream",
            "Cache-Control": "no-cache",
            ETag: etag,
            Vary: "Accept-Encoding",
        };
        if (req.headers["if-none-match"] === etag) {
            res.writeHead(304, headers).end();
            return;
        }
        if (encoding) headers["Content-Encoding"] = encoding;
        // The loading bar counts the bytes that arrive, so it is told how many will.
        headers["Content-Length"] = size;
        res.writeHead(200, headers);
        if (req.method === "HEAD") {
            res.end();
            return;
        }
        sent += size;
        createReadStream(body).pipe(res);
    });
    return new Promise((resolve) => {
        server.listen(port, "127.0.0.1", () => {
            resolve({
                url: `http://127.0.0.1:${server.address().port}/`,
                close: () => new Promise((done) => server.close(done)),
                bytesSent: () => sent,
            });
        });
    });
}

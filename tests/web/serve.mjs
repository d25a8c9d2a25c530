// Serves the web build (build-web/) over HTTP with the types browsers need for the module, and
// its precompressed twins: FILE.br or FILE.gz, written by scripts/web.sh beside each large file,
// is sent (with Content-Encoding) to a browser that accepts it.
//   node tests/web/serve.mjs DIR      (PORT, default 8080; HOST, default 127.0.0.1)
// The browser test imports serve() and starts it on a free port.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// The encodings a request accepts, best first, among those the folder may hold.
function accepted(header) {
  const wanted = String(header || '').toLowerCase().split(',').map((p) => p.trim().split(';'));
  const ok = (name) => wanted.some(([n, ...params]) => n.trim() === name && !params.some((q) => /^\s*q=0(\.0*)?\s*$/.test(q)));
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => ok(name));
}

function fileStat(file) {
  try {
    const st = statSync(file);
    return st.isFile() ? st : null;
  } catch {
    return null;
  }
}

/**
 * Starts serving dir; resolves to { server, url, sent } once it listens. sent() is what the
 * server has sent so far: { bytes, requests } (bodies and status lines with headers).
 */
export function serve(dir, { port = 0, host = '127.0.0.1' } = {}) {
  const root = resolve(dir);
  const total = { bytes: 0, requests: 0 };
  const server = createServer((req, res) => {
    total.requests++;
    const writeHead = res.writeHead.bind(res);
    res.writeHead = (status, headers = {}) => {
      total.bytes += 17 + Object.entries(headers).reduce((n, [k, v]) => n + k.length + String(v).length + 4, 0);
      return writeHead(status, headers);
    };
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = resolve(join(root, path));
    // Only files inside the served folder, whatever the request's path says.
    if (file !== root && !file.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    const st = fileStat(file);
    if (!st) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    // no-cache: a browser asks again each time, and a file it already has comes back as a short
    // "not modified" (its ETag names the very bytes sent), so nothing is downloaded twice.
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
    };
    let sent = file, stat = st;
    for (const [name, suffix] of accepted(req.headers['accept-encoding'])) {
      const twin = fileStat(file + suffix);
      if (twin) {
        sent = file + suffix;
        stat = twin;
        headers['Content-Encoding'] = name;
        break;
      }
    }
    headers.ETag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${headers['Content-Encoding'] ? '-' + headers['Content-Encoding'] : ''}"`;
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, { ETag: headers.ETag, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' }).end();
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method !== 'HEAD') total.bytes += stat.size;
    if (req.method === 'HEAD') res.end();
    else createReadStream(sent).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const a = server.address();
      ok({ server, url: `http://${host.includes(':') ? `[${host}]` : host}:${a.port}/`, sent: () => ({ ...total }) });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build-web';
  const { url } = await serve(dir, { port: Number(process.env.PORT || 8080), host: process.env.HOST || '127.0.0.1' });
  console.log(`Serving ${dir} at ${url} (Ctrl-C stops)`);
}

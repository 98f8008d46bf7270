// A fake maker update service for the end-to-end tests: an HTTPS server on 127.0.0.1 with a
// test CA (made by the openssl command line), a release key of its own, and one signed release
// whose package streams slowly enough for the page to show progress. kovra reaches it through
// its service settings (host mappings, trust anchors, release keys).
import { execFileSync } from "node:child_process";
import { createHash, generateKeyPairSync, sign } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const API_HOST = "api.kovra-e2e.example";
export const DOWNLOAD_HOST = "download.kovra-e2e.example";
export const KEY_ID = "kovra-release-20260608";

export function makePki(dir) {
  const run = (...args) =>
    execFileSync("openssl", args, { cwd: dir, stdio: "ignore" });
  run(
    "req",
    "-x509",
    "-newkey",
    "rsa:2048",
    "-nodes",
    "-keyout",
    "ca.key",
    "-out",
    "ca.pem",
    "-days",
    "2",
    "-subj",
    "/CN=Kovra e2e CA",
  );
  run(
    "req",
    "-newkey",
    "rsa:2048",
    "-nodes",
    "-keyout",
    "server.key",
    "-out",
    "server.csr",
    "-subj",
    `/CN=${API_HOST}`,
  );
  writeFileSync(
    join(dir, "ext.cnf"),
    `subjectAltName=DNS:${API_HOST},DNS:${DOWNLOAD_HOST}\n`,
  );
  run(
    "x509",
    "-req",
    "-in",
    "server.csr",
    "-CA",
    "ca.pem",
    "-CAkey",
    "ca.key",
    "-CAcreateserial",
    "-out",
    "server.pem",
    "-days",
    "2",
    "-extfile",
    "ext.cnf",
  );
}

// What points kovra at a fake service on `port`: its hosts, trust anchors and release key.
export function serviceEnv(dir, port, publicB64) {
  return {
    KOVRA_WEB_API_BASE: `https://${API_HOST}/wp-json/vesko-toolbox/v1`,
    KOVRA_DOWNLOAD_HOST: DOWNLOAD_HOST,
    KOVRA_HTTP_CONNECT_TO: `${API_HOST}:443:127.0.0.1:${port},${DOWNLOAD_HOST}:443:127.0.0.1:${port}`,
    KOVRA_HTTP_CA_FILE: join(dir, "ca.pem"),
    KOVRA_RELEASE_PUBLIC_KEYS: `${KEY_ID}:${publicB64}`,
  };
}

// The text the release tooling signs: kind, the fields in order, key id and time.
export function canonical(fields, signedAt, kind = "app-update") {
  const lines = ["kovra-release-manifest-v1", `kind=${kind}`];
  for (const [k, v] of fields) lines.push(`${k}=${v}`);
  lines.push(`keyId=${KEY_ID}`, `signedAt=${signedAt}`);
  return lines.join("\n");
}

// `routes` adds paths of the web API (its full path, to a handler given the request, its body
// text and the response), for the other services of the maker that a test stands in for.
export async function startUpdateService({
  version = "1.0.132",
  size = 3 * 1024 * 1024,
  routes = {},
} = {}) {
  const dir = mkdtempSync(join(tmpdir(), "kovra-update-service-"));
  makePki(dir);
  const { publicKey, privateKey } = generateKeyPairSync("ed25519");
  const publicB64 = publicKey.export({ format: "jwk" }).x;
  const body = Buffer.alloc(size);
  for (let i = 0; i < size; i++) body[i] = (i * 31 + 7) & 0xff;
  const sha256 = createHash("sha256").update(body).digest("hex");
  const release = {
    version,
    channel: "stable",
    url: `https://${DOWNLOAD_HOST}/kovra-app/kovra-setup.deb`,
    sha256,
    sizeBytes: size,
    pubDate: "2026-06-08T10:00:00+08:00",
    mandatory: false,
    notesMd: "# Kovra 1.0.132\n\n更快的导入\n修复若干问题",
    keyId: KEY_ID,
    signedAt: "2026-06-08T02:00:00Z",
  };
  const fields = [
    ["appId", "kovra"],
    ["platform", "linux-x64"],
    ["channel", release.channel],
    ["version", release.version],
    ["url", release.url],
    ["sha256", release.sha256],
    ["sizeBytes", String(release.sizeBytes)],
    ["pubDate", release.pubDate],
    ["mandatory", "0"],
  ];
  release.signature = sign(
    null,
    Buffer.from(canonical(fields, release.signedAt)),
    privateKey,
  ).toString("base64url");

  const requests = [];
  const server = createServer(
    {
      key: readFileSync(join(dir, "server.key")),
      cert: readFileSync(join(dir, "server.pem")),
    },
    (req, res) => {
      requests.push(`${req.headers.host} ${req.url}`);
      const path = req.url.split("?")[0];
      if (routes[path]) {
        let text = "";
        req.on("data", (d) => (text += d));
        req.on("end", () => routes[path](req, text, res));
        return;
      }
      if (path === "/wp-json/vesko-toolbox/v1/kovra/app-update") {
        res.writeHead(200, { "Content-Type": "application/json" });
        res.end(JSON.stringify({ data: release }));
        return;
      }
      if (path === "/kovra-app/kovra-setup.deb") {
        // About three seconds in 64 KiB steps, so the page shows the download moving.
        res.writeHead(200, {
          "Content-Type": "application/octet-stream",
          "Content-Length": size,
        });
        let at = 0;
        const step = () => {
          if (at >= size) return res.end();
          const next = Math.min(size, at + 65536);
          res.write(body.subarray(at, next));
          at = next;
          setTimeout(step, 60);
        };
        step();
        return;
      }
      res.writeHead(404);
      res.end();
    },
  );
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = server.address().port;
  return {
    release,
    requests,
    env: serviceEnv(dir, port, publicB64),
    async stop() {
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// A fake EA library of the maker's web API for the end-to-end tests: one reviewed EA with one
// published run whose view pack (trades included) is signed by a release key of its own. The
// run can be withdrawn, and every request is recorded with its bearer header.
import { createHash, generateKeyPairSync, sign } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  KEY_ID,
  canonical,
  makePki,
  serviceEnv,
} from "./fake-update-service.mjs";

const BASE = "/wp-json/vesko-toolbox/v1";

// Compact JSON with sorted keys, as the application writes it for the files digest.
const sorted = (v) =>
  Array.isArray(v)
    ? v.map(sorted)
    : v && typeof v === "object"
      ? Object.fromEntries(
          Object.keys(v)
            .sort()
            .map((k) => [k, sorted(v[k])]),
        )
      : v;

function trades() {
  const out = [];
  for (let i = 0; i < 40; i++) {
    const day = String(1 + (i % 28)).padStart(2, "0");
    const month = String(1 + Math.floor(i / 28)).padStart(2, "0");
    out.push({
      ticket: 1000 + i,
      symbol: "EURUSD",
      side: i % 2 ? "sell" : "buy",
      lots: 0.5,
      open_time: `2024-${month}-${day} 08:00`,
      close_time: `2024-${month}-${day} 15:30`,
      open_price: 1.1,
      close_price: 1.2,
      profit: i % 4 === 0 ? -60 : 45,
    });
  }
  return out;
}

export const EA = {
  id: "ea-alpha",
  name: "Alpha Trend v2.1",
  vendor: "Vesko Labs",
  strategyType: "趋势",
  riskLevel: "medium",
  symbols: ["EURUSD"],
  timeframes: ["H1"],
  tags: ["Trend"],
  starRating: 4.5,
  rating: 4.5,
  featured: true,
  publishDate: "2026-05-01",
  contentStatus: "publish",
  verdict: "稳健的趋势跟随，回撤可控。",
  version: "2.1",
  runCount: 2,
  bestMetrics: { maxDrawdownPct: -3.2 },
  // One link on a video site, one on no allowed domain, one without https.
  videoUrl: "https://www.youtube.com/watch?v=kovra-e2e",
  productUrl: "https://shop.attacker-e2e.example/alpha",
  reviewUrl: "http://kovra-e2e.example/review/alpha",
};

export const RUN = {
  id: "run-alpha-2024",
  eaId: EA.id,
  title: "EURUSD H1 2024",
  symbol: "EURUSD",
  timeframe: "H1",
  platform: "MT5",
  dateFrom: "2024-01-01",
  dateTo: "2024-02-12",
  initialBalance: 10000,
  contentVersion: 2,
  contentStatus: "publish",
  metrics: {
    tradeCount: 40,
    netProfit: 750,
    maxDrawdownPct: 3.2,
    profitFactor: 2.4,
  },
  viewPack: {
    availablePackages: ["summary", "trades"],
    manifestSha256: "a".repeat(64),
  },
};

// A second run on another symbol and timeframe, without a view pack: it shows, it cannot open.
export const RUN_NO_PACK = {
  id: "run-alpha-gold",
  eaId: EA.id,
  title: "XAUUSD M15 2023",
  symbol: "XAUUSD",
  timeframe: "M15",
  platform: "MT4",
  dateFrom: "2023-03-01",
  dateTo: "2023-09-30",
  initialBalance: 5000,
  contentStatus: "publish",
  hasViewPack: false,
  metrics: {
    tradeCount: 120,
    netProfit: -210.5,
    maxDrawdownPct: -18.4,
    profitFactor: 0.9,
    winRate: 48.5,
    sharpeRatio: -0.3,
    recoveryFactor: 0.6,
    avgTrade: -1.75,
  },
};

export async function startEaLibraryService() {
  const dir = mkdtempSync(join(tmpdir(), "kovra-ea-service-"));
  makePki(dir);
  const { publicKey, privateKey } = generateKeyPairSync("ed25519");
  const files = sorted({ trades: trades() });
  const filesDigest = createHash("sha256")
    .update(JSON.stringify(files))
    .digest("hex");
  const signedAt = "2026-06-08T02:00:00Z";
  const fields = [
    ["runId", RUN.id],
    ["contentVersion", String(RUN.contentVersion)],
    ["filesDigest", filesDigest],
    ["engineVersion", "2.0.0"],
    ["algorithmVersion", "a1"],
  ];
  const pack = {
    ok: true,
    contentVersion: RUN.contentVersion,
    filesDigest,
    engineVersion: "2.0.0",
    algorithmVersion: "a1",
    files,
    signature: {
      keyId: KEY_ID,
      signedAt,
      signature: sign(
        null,
        Buffer.from(canonical(fields, signedAt, "ea-viewpack")),
        privateKey,
      ).toString("base64url"),
    },
  };
  const state = { revoked: false, online: true, tamper: false };
  const requests = [];
  const json = (res, status, body) => {
    res.writeHead(status, { "Content-Type": "application/json" });
    res.end(JSON.stringify(body));
  };
  const server = createServer(
    {
      key: readFileSync(join(dir, "server.key")),
      cert: readFileSync(join(dir, "server.pem")),
    },
    (req, res) => {
      const path = decodeURIComponent(req.url.split("?")[0]);
      requests.push({
        host: req.headers.host,
        path,
        authorization: req.headers.authorization ?? "",
      });
      if (!state.online) return json(res, 503, { message: "maintenance" });
      if (path === `${BASE}/kovra/ea-library`)
        return json(res, 200, {
          data: {
            items: [EA],
            total: 1,
            page: 1,
            hasMore: false,
            canPreview: false,
          },
        });
      if (path === `${BASE}/kovra/ea-library/${EA.id}`) {
        const run = { ...RUN, requiresOnlineRevocationCheck: true };
        return json(res, 200, {
          data: {
            ea: EA,
            runs: [run, RUN_NO_PACK],
            canPreview: false,
            preview: false,
          },
        });
      }
      if (path === `${BASE}/kovra/ea-library/runs/${RUN.id}`)
        return json(res, 200, {
          data: { run: { ...RUN, revoked: state.revoked } },
        });
      if (path === `${BASE}/kovra/ea-library/viewpack-tickets`) {
        const body = state.tamper
          ? {
              ...pack,
              files: {
                trades: files.trades.map((t) => ({ ...t, profit: 999 })),
              },
            }
          : pack;
        return json(res, 200, { data: body });
      }
      res.writeHead(404);
      res.end();
    },
  );
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const port = server.address().port;
  return {
    state,
    requests,
    env: serviceEnv(dir, port, publicKey.export({ format: "jwk" }).x),
    async stop() {
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(resolve));
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

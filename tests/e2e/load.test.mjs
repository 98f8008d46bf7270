// Many clients at once through the page's bridge, with imports running beside them: every
// request is answered, with the right figures; one that waited for the engine's time-out would be
// answered with its error instead.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import http from "node:http";
import { notBuilt, realFixture, startKovra } from "./support/kovra.mjs";

const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");
const alongside = [
  realFixture("mt4_html", "oanda-usd-balance-adjustment-financing.htm"),
  realFixture("mt4_html", "tradeslide-eur-api-deposit-commission.htm"),
  realFixture(
    "mt5_strategy_tester_html",
    "metaquotes-demo-1001-trades-hedge.html",
  ),
];
const skip =
  notBuilt ||
  (![report, ...alongside].every(existsSync)
    ? "real fixtures not present"
    : false);

const CLIENTS = 200;
const REQUESTS_PER_CLIENT = 25;

describe("the bridge under load", { skip, timeout: 120_000 }, () => {
  let app;
  let cookie;
  // One connection per client, kept open between its requests.
  const agent = new http.Agent({ keepAlive: true, maxSockets: CLIENTS });

  const request = (method, path, body) =>
    new Promise((resolvePromise, reject) => {
      const payload = body === undefined ? "" : JSON.stringify(body);
      const req = http.request(
        {
          host: "127.0.0.1",
          port: app.port,
          method,
          path,
          agent,
          headers: {
            Host: `127.0.0.1:${app.port}`,
            Cookie: cookie ?? "",
            "Content-Type": "application/json",
            "Content-Length": Buffer.byteLength(payload),
          },
        },
        (res) => {
          let text = "";
          res.setEncoding("utf8");
          res.on("data", (d) => (text += d));
          res.on("end", () =>
            resolvePromise({
              status: res.statusCode,
              headers: res.headers,
              text,
            }),
          );
        },
      );
      req.on("error", reject);
      req.end(payload);
    });

  const call = async (name, args) => {
    const r = await request(
      "POST",
      `/ipc/${encodeURIComponent(name)}`,
      args ?? {},
    );
    return { status: r.status, body: JSON.parse(r.text) };
  };

  before(async () => {
    app = await startKovra();
    // The one-time code in the printed address is exchanged for the session cookie.
    const entry = new URL(app.url);
    const exchange = await request("GET", entry.pathname + entry.search);
    const set = [].concat(exchange.headers["set-cookie"] ?? []);
    const session = set
      .map((c) => c.split(";")[0])
      .find((c) => c.startsWith("kovra_session="));
    assert.ok(session, `no session cookie: ${exchange.status}`);
    cookie = session;
    const ready = await call("kovra_ensure_sidecar_ready", {});
    assert.equal(ready.status, 200, JSON.stringify(ready.body));
  });

  after(async () => {
    agent.destroy();
    await app?.stop();
  });

  test(`${CLIENTS} clients × ${REQUESTS_PER_CLIENT} requests with imports alongside`, async () => {
    const first = await call("kovra_import_file", { filePath: report });
    assert.equal(first.status, 200, JSON.stringify(first.body));
    assert.equal(first.body.trade_count, 297);
    const accountId = first.body.account_id;

    const imports = Promise.all(
      alongside.map((filePath) => call("kovra_import_file", { filePath })),
    );

    const failures = [];
    let answered = 0;
    const client = async (c) => {
      for (let i = 0; i < REQUESTS_PER_CLIENT; i++) {
        // One in five asks for the dashboard's figures, the rest for the account list.
        const pack = (c + i) % 5 === 0;
        const r = pack
          ? await call("kovra_get_core_pack", {
              accountId,
              initialBalance: 1000,
            })
          : await call("kovra_list_accounts", {});
        answered++;
        const right =
          r.status === 200 &&
          (pack
            ? r.body.metrics?.trade_count === 297 &&
              Math.abs(r.body.metrics.net_profit - 1635.24) < 0.005
            : Array.isArray(r.body) && r.body.some((a) => a.id === accountId));
        if (!right && failures.length < 5)
          failures.push(
            `${pack ? "pack" : "accounts"} ${r.status}: ${JSON.stringify(r.body).slice(0, 300)}`,
          );
        else if (!right) failures.push("");
      }
    };
    await Promise.all(Array.from({ length: CLIENTS }, (_, c) => client(c)));

    assert.equal(answered, CLIENTS * REQUESTS_PER_CLIENT);
    assert.deepEqual(failures, [], `${failures.length} wrong answers`);

    for (const [n, r] of (await imports).entries()) {
      assert.equal(r.status, 200, `${alongside[n]}: ${JSON.stringify(r.body)}`);
      assert.ok(r.body.trade_count > 0, alongside[n]);
    }
  });
});

// A real MetaTrader report imported through the page's bridge lands in the engine's database,
// and the dashboard pack, the account list and the trade list answer with its figures.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { ipcCall, notBuilt, realFixture } from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");
const skip =
  notBuilt || (!existsSync(report) ? "real fixtures not present" : false);

test("the engine through the bridge", { skip, timeout: 120_000 }, (t) =>
  withKovraPage(async ({ app, page }) => {
    const call = (name, args) => ipcCall(page, name, args);

    await page.goto(app.url, { waitUntil: "load" });
    const ready = await call("kovra_ensure_sidecar_ready", {});
    // A back end built without the engine commands cannot start the engine at all.
    const engineReady = !(
      ready.status === 400 && /not found/.test(JSON.stringify(ready.body))
    );
    if (engineReady)
      assert.equal(ready.status, 200, JSON.stringify(ready.body));

    await t.test(
      "an imported report is analysed with the figures it prints",
      async (t) => {
        if (!engineReady)
          return t.skip("this back end has no engine readiness command");
        const detected = await call("kovra_detect_format", {
          filePath: `  ${report}  `,
        });
        assert.equal(detected.status, 200, JSON.stringify(detected.body));
        assert.equal(detected.body.source_type, "mt4_html");

        const imported = await call("kovra_import_file", { filePath: report });
        assert.equal(imported.status, 200, JSON.stringify(imported.body));
        assert.equal(imported.body.trade_count, 297);
        const accountId = imported.body.account_id;

        const again = await call("kovra_import_file", { filePath: report });
        assert.equal(again.status, 400);
        assert.equal(again.body.code, "IMPORT.DUPLICATE_FILE");
        assert.equal(again.body.detail.account_id, accountId);

        const pack = await call("kovra_get_core_pack", {
          accountId,
          initialBalance: 1000,
        });
        assert.equal(pack.status, 200, JSON.stringify(pack.body));
        const m = pack.body.metrics;
        assert.equal(m.trade_count, 297);
        assert.ok(
          Math.abs(m.net_profit - 1635.24) < 0.005,
          `net profit ${m.net_profit}`,
        );
        assert.ok(
          Math.abs(m.gross_profit - 2513.02) < 0.005,
          `gross profit ${m.gross_profit}`,
        );
        assert.ok(
          Math.abs(m.gross_loss - 877.78) < 0.005,
          `gross loss ${m.gross_loss}`,
        );
        assert.equal(m.initial_balance, 1000);
        for (const member of [
          "sessions",
          "monthly",
          "distribution",
          "drawdown",
        ])
          assert.ok(pack.body[member], member);
        assert.equal(pack.body.distribution.stats.count, 297);

        const accounts = await call("kovra_list_accounts_local", {});
        assert.equal(accounts.status, 200);
        assert.deepEqual(
          accounts.body.map((a) => a.id),
          [accountId],
        );

        const trades = await call("kovra_list_trades", {
          accountId,
          page: 1,
          pageSize: 20,
          sort: { column: "close_time_utc", direction: "desc" },
        });
        assert.equal(trades.status, 200);
        assert.equal(trades.body.total, 297);
        assert.equal(trades.body.rows.length, 20);
      },
    );

    await t.test(
      "a file the back end refuses never reaches the engine",
      async (t) => {
        if (!engineReady)
          return t.skip("this back end has no engine readiness command");
        const answer = await call("kovra_repair_import_preview", {
          filePath: report,
        });
        assert.equal(answer.status, 400);
        assert.equal(answer.body.code, "INTERNAL");
        assert.equal(answer.body.message.includes(".htm"), true);
      },
    );
  }),
);

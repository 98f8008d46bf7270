// The system services in the real app: the dashboard keeps its last view in the workspace file
// and shows it from there at the next start before the engine answers; the application record,
// the diagnostics archive and the refusal to open a path outside the workspace.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { ipcCall, notBuilt, numberIn } from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

test(
  "the dashboard snapshot file, application record and diagnostics",
  { skip: notBuilt, timeout: 240_000 },
  () =>
    withKovraPage(async ({ app, page }) => {
      const card = '[data-card="net_profit"] [data-value]';
      const netProfitShown = (timeout) =>
        page.waitForFunction(
          (sel) =>
            !["", "--", undefined].includes(
              document.querySelector(sel)?.textContent,
            ),
          card,
          { timeout },
        );
      await page.goto(app.url);
      await page.waitForSelector(
        '[data-testid="status-bar"] [data-status="ready"]',
        { timeout: 180_000 },
      );

      // The sample account from the empty dashboard; its figures are kept in the file.
      await page.click('[data-testid="dashboard-empty"] button:nth-of-type(2)');
      await netProfitShown(120_000);
      const shown = numberIn(await page.textContent(card));
      const file = join(app.workspace, "cache", "last-dashboard.json");
      let rec = null;
      for (let i = 0; i < 100 && !rec?.data?.metrics; i++) {
        if (existsSync(file)) rec = JSON.parse(readFileSync(file, "utf8"));
        if (!rec?.data?.metrics) await page.waitForTimeout(100);
      }
      assert.ok(
        rec?.data?.metrics,
        "the dashboard stored its view in the file",
      );
      assert.deepEqual(Object.keys(rec), [
        "schema_version",
        "stored_at",
        "scope_key",
        "scope_kind",
        "scope_id",
        "scope_label",
        "data",
      ]);
      assert.equal(rec.schema_version, 1);
      assert.equal(rec.scope_key, `account:${rec.scope_id}`);
      assert.equal(Number(rec.data.metrics.net_profit.toFixed(2)), shown);
      const read = await ipcCall(
        page,
        "kovra_read_last_dashboard_snapshot",
        {},
      );
      assert.equal(read.status, 200);
      assert.deepEqual(read.body, rec);

      // With none of the page's own copies (only the active account kept) and the engine's
      // figures held back, what the dashboard shows at the next start comes from the file.
      await page.evaluate(() => {
        const active = localStorage.getItem("kovra-active-account-id");
        localStorage.clear();
        localStorage.setItem("kovra-active-account-id", active);
      });
      await page.route(/\/ipc\/kovra_get_core_pack/, () => {});
      await page.reload();
      await netProfitShown(30_000);
      assert.equal(numberIn(await page.textContent(card)), shown);
      await page.unroute(/\/ipc\/kovra_get_core_pack/);

      const info = await ipcCall(page, "kovra_app_info", {});
      assert.equal(info.status, 200);
      assert.deepEqual(Object.keys(info.body), [
        "version",
        "sidecar_status",
        "sidecar_version",
        "workspace_dir",
        "db_path",
        "platform",
        "arch",
      ]);
      assert.equal(info.body.version, "1.0.131");
      assert.equal(info.body.sidecar_status, "Ready");
      assert.equal(info.body.workspace_dir, app.workspace);

      const zip = await ipcCall(page, "kovra_export_diagnostics", {});
      assert.equal(zip.status, 200);
      assert.equal(dirname(zip.body), join(app.workspace, "diagnostics"));
      execFileSync("unzip", ["-tq", zip.body]);

      const refused = await ipcCall(page, "kovra_open_path", {
        payload: { path: join(app.workspace, "..") },
      });
      assert.notEqual(refused.status, 200);
      assert.equal(refused.body.message, "只能打开工作区目录内的路径");
    }),
);

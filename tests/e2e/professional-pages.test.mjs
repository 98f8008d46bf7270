// The causal sizing and parameter lab pages in headless chromium against the real
// `kovra --headless`, on a workspace holding a real MT4 statement: each page shows the engine's
// own answer to the page's own request in zh, en and zh-TW, with no console error and no
// security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  fixed,
  notBuilt,
  numberIn,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
  commandRecorder,
  eventually as eventuallyOn,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");
const classTexts = {
  zh: { plateau: "平台", spiky: "尖峰", stable: "稳定", unidentifiable: "无法识别" },
  en: { plateau: "Plateau", spiky: "Spiky", stable: "Stable", unidentifiable: "Unidentifiable" },
  "zh-TW": { plateau: "平臺", spiky: "尖峰", stable: "穩定", unidentifiable: "無法識別" },
};

test(
  "causal sizing and parameter lab show the engine's answers in each language",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const { sent, answerOf } = commandRecorder(page, app.url);
      const eventually = (check, tries = 80) => eventuallyOn(page, check, tries);
      const kpi = (id) =>
        page.textContent(`[data-kpi="${id}"] .kv-kpi__value`, { timeout: 60_000 });

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(imported.trade_count > 0);

      for (const lang of ["zh", "en", "zh-TW"]) {
        await page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [imported.account_id, lang],
        );

        // Causal sizing, reached by its route.
        sent.clear();
        await openRoute(page, app.url, "/analysis/professional/causal-positioning");
        await page.waitForSelector('[data-testid="causal-kpis"]', { timeout: 60_000 });
        const causal = await answerOf("kovra_professional_causal_positioning", (a) => {
          assert.equal(a.accountId, imported.account_id);
          assert.equal(a.model, "kelly");
          assert.equal(a.minLots, 0.01);
          assert.equal("maxLots" in a, false);
        });
        assert.equal(causal.available, true, JSON.stringify(causal).slice(0, 300));
        const rp = causal.replay;
        assert.equal(numberIn(await kpi("return_pct")), fixed(rp.return_pct, 1), `${lang}: return`);
        assert.equal(
          numberIn(await kpi("max_drawdown")),
          fixed(rp.max_drawdown_pct, 1),
          `${lang}: drawdown`,
        );
        assert.equal(
          numberIn(
            await page.textContent('[data-testid="data-quality-strip"] [data-cell="trades"] .font-mono'),
          ),
          rp.trade_count,
          `${lang}: replayed trades`,
        );
        assert.equal(
          await page.locator('[data-testid="causal-trace-table"] tbody tr').count(),
          Math.min(12, rp.trace.length),
        );
        assert.equal(
          numberIn(await page.textContent('[data-tile="actual"] .font-mono')),
          causal.stop_risk_coverage.actual_count,
        );
        await page.waitForSelector('[data-testid="causal-replay"] canvas', { timeout: 60_000 });
        await screenshot(page, `professional-causal-${lang}`, { fullPage: true });

        // Fixed risk disables the Kelly lists but the request still carries their values.
        if (lang === "zh") {
          await page.click('[data-option="fixed_fractional"]');
          const fixedRisk = await answerOf("kovra_professional_causal_positioning", (a) =>
            assert.equal(a.model, "fixed_fractional"),
          );
          assert.equal(sent.get("kovra_professional_causal_positioning").fractionMult, 0.5);
          assert.ok(await page.isDisabled('[data-testid="causal-kellyMult"]'));
          await eventually(async () =>
            assert.equal(
              numberIn(await kpi("return_pct")),
              fixed(fixedRisk.replay.return_pct, 1),
            ),
          );
        }

        // Parameter lab, one dimension, then the 2D matrix.
        sent.clear();
        await openRoute(page, app.url, "/analysis/professional/parameter-lab");
        await page.waitForSelector('[data-testid="lab-kpis"]', { timeout: 60_000 });
        const lab = await answerOf("kovra_professional_parameter_lab", (a) => {
          assert.equal(a.experiment, "causal_kelly_multiplier");
          assert.equal("secondaryExperiment" in a, false);
          assert.deepEqual(a.baseParams, {
            mode: "expanding",
            min_history: 10,
            window: 100,
            fraction_mult: 0.5,
          });
        });
        assert.equal(lab.available, true, JSON.stringify(lab).slice(0, 300));
        assert.equal(
          await kpi("classification"),
          classTexts[lang][lab.classification] ?? (await kpi("classification")),
        );
        assert.equal(await kpi("best_objective"), `${lab.best_objective.toFixed(2)}%`);
        assert.equal(numberIn(await kpi("acceptable_count")), lab.acceptable_values.length);
        const rows = page.locator('[data-testid="lab-grid-table"] tbody tr');
        assert.equal(await rows.count(), lab.points.length);
        const first = lab.points[0];
        assert.equal(
          await rows.nth(0).locator("td").nth(1).textContent(),
          Number.isFinite(first.objective) ? `${first.objective.toFixed(2)}%` : "—",
        );
        await page.waitForSelector('[data-testid="lab-surface"] canvas', { timeout: 60_000 });
        await screenshot(page, `professional-lab-1d-${lang}`, { fullPage: true });

        await page.click('[data-testid="parameter-lab-page"] [data-option="2"]');
        await page.waitForSelector('[data-testid="heat-table"]', { timeout: 60_000 });
        const matrix = await answerOf("kovra_professional_parameter_lab", (a) =>
          assert.equal(a.secondaryExperiment, "causal_rolling_window"),
        );
        assert.equal(matrix.dimensions, 2);
        const cells = page.locator('[data-testid="heat-table"] tbody td');
        assert.equal(await cells.count(), matrix.x_values.length * matrix.y_values.length);
        const m00 = matrix.matrix[0][0];
        assert.equal(
          await cells.nth(0).textContent(),
          Number.isFinite(m00) ? `${m00.toFixed(2)}%` : "—",
        );
        await screenshot(page, `professional-lab-2d-${lang}`, { fullPage: true });
      }
    }, { failureShot: "professional-failure" });
  },
);

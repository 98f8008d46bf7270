// The win-rate tendency, parameter stress, market regime and entry cohort pages in headless
// chromium against the real `kovra --headless`, on a workspace holding a real MT4 statement
// whose trades carry magic numbers: each page shows the engine's own figures in each language,
// sends the engine exactly what it asks, and raises no console error and no security-policy
// violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  cspViolations,
  fixed,
  notBuilt,
  numberIn,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture("mt4_html", "startrader-gbk-magic-comment-rows.htm");
const languages = ["zh", "en", "zh-TW"];
const CJK = /[\u3400-\u9fff]/;

// Whole money as the pages print it ("+$1,234", "-$56"): the number and its sign.
const wholeShown = (text, v, what) =>
  assert.equal(numberIn(text), Math.round(v) || 0, `${what}: ${text} for ${v}`);

test(
  "insight tool pages show the engine's figures of a real report",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const sent = new Map();
      page.on("request", (r) => {
        const m = /\/ipc\/(\w+)$/.exec(r.url());
        if (m && r.method() === "POST") sent.set(m[1], r.postDataJSON() ?? {});
      });
      const sentArgs = (command) => {
        const args = sent.get(command);
        assert.ok(args, `the page sent ${command}`);
        return args;
      };
      const open = (path) => openRoute(page, app.url, path);
      const cellTexts = (selector) =>
        page.$$eval(selector, (rows) =>
          rows.map((r) => Array.from(r.querySelectorAll("td"), (td) => td.textContent.trim())),
        );
      const kpi = (scope, id) =>
        page.textContent(`${scope} [data-kpi="${id}"] .kv-kpi__value`, { timeout: 60_000 });
      // Each page is shown by a fresh load, so its own policy record is read before the next.
      const noChineseIn = async (selector, lang) => {
        assert.deepEqual(await cspViolations(page), [], `${selector}: no policy violation`);
        if (lang !== "en") return;
        const shown = await page.innerText(selector);
        assert.ok(!CJK.test(shown), `no Chinese on the English page: ${shown.match(CJK)}`);
      };

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(imported.trade_count > 200, "the statement holds enough trades to train");
      const accountId = imported.account_id;
      await page.evaluate((id) => localStorage.setItem("kovra-active-account-id", id), accountId);

      for (const lang of languages) {
        await page.evaluate((l) => localStorage.setItem("kovra.lang", l), lang);

        // Win-rate tendency: the four validation figures, the weights and the calibration bins.
        await open("/analysis/portfolio/ml-predictor");
        await page.waitForSelector('[data-testid="ml-kpis"]', { timeout: 120_000 });
        assert.deepEqual(sentArgs("kovra_ml_predictor_compute"), { cvFolds: 5, accountId });
        const ml = await ipc("kovra_ml_predictor_compute", { cvFolds: 5, accountId });
        assert.equal(ml.available, true);
        const k = '[data-testid="ml-kpis"]';
        assert.equal(numberIn(await kpi(k, "accuracy")), fixed(ml.metrics.accuracy * 100, 1));
        assert.equal(numberIn(await kpi(k, "cv")), fixed(ml.metrics.cv_accuracy_mean * 100, 1));
        assert.equal(Number(await kpi(k, "auc")), fixed(ml.metrics.auc, 3));
        assert.equal(Number(await kpi(k, "f1")), fixed(ml.metrics.f1, 3));
        const coefs = await page.$$eval('[data-testid="ml-coef"]', (c) => c.map((x) => x.textContent));
        assert.deepEqual(
          coefs.map(Number),
          ml.feature_importance.map((f) => fixed(f.coefficient, 3)),
        );
        const bins = await cellTexts('[data-testid="ml-calibration"] tbody tr');
        assert.equal(bins.length, ml.calibration.length);
        for (const [i, b] of ml.calibration.entries()) {
          assert.equal(Number(bins[i][0]), b.bin);
          assert.equal(numberIn(bins[i][1]), fixed(b.predicted_prob * 100, 1));
          assert.equal(numberIn(bins[i][2]), fixed(b.actual_win_rate * 100, 1));
          assert.equal(Number(bins[i][3]), b.n_samples);
        }
        assert.equal(
          numberIn(await page.textContent('[data-testid="ml-prob"]')),
          fixed(ml.next_trade_prediction.predicted_prob_win * 100, 1),
        );
        await noChineseIn('[data-testid="ml-predictor-page"]', lang);
        await screenshot(page, `insight-ml-${lang}`, { fullPage: true });

        // Parameter stress: each comparison row against the engine's replay of the same request.
        await open("/analysis/risk/stress-suite#param");
        await page.waitForSelector('[data-testid="stress-comparison"]', { timeout: 120_000 });
        const stressArgs = sentArgs("kovra_stress_test_run");
        assert.equal(stressArgs.seed, 42);
        assert.equal(stressArgs.accountId, accountId);
        assert.ok(Number.isFinite(stressArgs.initialBalance));
        const stress = await ipc("kovra_stress_test_run", stressArgs);
        assert.equal(stress.available, true);
        const rows = await cellTexts('[data-testid="stress-comparison"] tbody tr');
        assert.equal(rows.length, stress.comparison_table.length);
        const baseDd = stress.results.find((r) => r.scenario === "baseline").max_drawdown_pct;
        for (const [i, c] of stress.comparison_table.entries()) {
          const replay = stress.results.find((r) => r.scenario === c.scenario);
          wholeShown(rows[i][1], c.final_equity, `${lang} ${c.scenario} final`);
          assert.equal(numberIn(rows[i][2]), fixed(c.delta_vs_baseline_pct, 1), `${c.scenario} change`);
          assert.equal(numberIn(rows[i][3]), fixed(c.max_drawdown_pct, 1), `${c.scenario} dd`);
          assert.equal(
            numberIn(rows[i][4]),
            fixed(c.delta_dd_pct ?? c.max_drawdown_pct - baseDd, 1) || 0,
            `${c.scenario} dd change`,
          );
          const badge = await page.getAttribute(
            `[data-testid="stress-comparison"] tr[data-scenario="${c.scenario}"] td:last-child [data-tone]`,
            "data-tone",
          );
          assert.equal(badge, replay.ruined ? "bad" : "good", `${c.scenario} ruined`);
        }
        await page.waitForSelector('[data-testid="stress-overlay"] polyline');
        await noChineseIn('[data-testid="stress-test-page"]', lang);
        await screenshot(page, `insight-stress-${lang}`, { fullPage: true });

        // Market regime: per-regime rows and the transition counts.
        await open("/analysis/strategy/market-cohort#regime");
        await page.waitForSelector('[data-testid="regime-table"]', { timeout: 120_000 });
        const regimeArgs = sentArgs("kovra_regime_compute");
        assert.equal(regimeArgs.window, 20);
        const regime = await ipc("kovra_regime_compute", { window: 20, accountId });
        assert.equal(numberIn(await kpi('[data-testid="regime-kpis"]', "samples")), regime.n_trades);
        const rr = await cellTexts('[data-testid="regime-table"] tbody tr');
        assert.equal(rr.length, regime.by_regime.length);
        for (const [i, r] of regime.by_regime.entries()) {
          assert.equal(Number(rr[i][1]), r.trades);
          assert.equal(numberIn(rr[i][2]), fixed(r.share * 100, 1));
          wholeShown(rr[i][3], r.net_profit, `${lang} ${r.regime} net`);
          assert.equal(numberIn(rr[i][4]), fixed(r.win_rate_pct, 1));
          wholeShown(rr[i][5], r.expectancy, `${lang} ${r.regime} expectancy`);
          assert.equal(Number(rr[i][6]), fixed(r.profit_factor, 2));
        }
        const first = regime.transition_matrix[0];
        const counts = await page.$$eval(
          `[data-testid="regime-transitions"] tr[data-from="${first.from}"] td[data-to] div:last-child`,
          (c) => c.map((x) => x.textContent),
        );
        assert.deepEqual(counts, first.to.map((c) => `(${c.count})`));
        assert.equal(
          await page.locator('[data-testid="regime-timeline"] div[title]').count(),
          regime.regimes_over_time.regimes.length,
        );
        await noChineseIn('[data-testid="regime-page"] table', lang);
        await screenshot(page, `insight-regime-${lang}`, { fullPage: true });

        // Entry cohorts: the details by symbol, then the win-rate heat map by magic number.
        await open("/analysis/strategy/market-cohort#cohort");
        await page.waitForSelector('[data-testid="cohort-detail"]', { timeout: 120_000 });
        const cohort = await ipc("kovra_cohort_compute", {
          by: "symbol",
          metric: "cumulative_pnl",
          maxMonthsSinceBirth: 24,
          accountId,
        });
        const cd = await cellTexts('[data-testid="cohort-detail"] tbody tr');
        assert.equal(cd.length, cohort.cohorts.length);
        for (const [i, c] of cohort.cohorts.entries()) {
          assert.equal(cd[i][0], c.key);
          assert.equal(Number(cd[i][2]), c.n_trades);
          assert.equal(Number(cd[i][3]), c.active_months);
          wholeShown(cd[i][4], c.lifetime_pnl, `${lang} ${c.key} pnl`);
        }
        await page.selectOption('[data-testid="cohort-grouping"]', "magic");
        await page.selectOption('[data-testid="cohort-metric"]', "win_rate");
        await page.waitForFunction(
          () => document.querySelector('[data-testid="cohort-heatmap"] td')?.textContent?.length,
        );
        await page.waitForFunction(() => {
          const s = document.querySelector('[data-testid="cohort-heatmap"] tbody')?.textContent;
          return s?.includes("%");
        });
        assert.deepEqual(sentArgs("kovra_cohort_compute"), {
          by: "magic",
          metric: "win_rate",
          maxMonthsSinceBirth: 24,
          accountId,
        });
        const wr = await ipc("kovra_cohort_compute", sentArgs("kovra_cohort_compute"));
        const heat = await cellTexts('[data-testid="cohort-heatmap"] tbody tr');
        for (const [i, row] of wr.heatmap.entries())
          for (const [j, v] of row.entries())
            assert.equal(
              heat[i][3 + j],
              v === null ? "—" : `${(v * 100).toFixed(0)}%`,
              `${lang} cell ${wr.cohorts[i].key} age ${j}`,
            );
        await noChineseIn('[data-testid="cohort-page"]', lang);
        await screenshot(page, `insight-cohort-${lang}`, { fullPage: true });
      }
    });
  },
);

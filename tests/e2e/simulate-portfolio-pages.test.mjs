// The robustness, walk-forward, optimisation, account comparison and benchmark pages in headless
// chromium against the real `kovra --headless`, on a workspace holding two real statements and an
// optimisation export that the test writes and picks through the page's own picker: each page
// shows the engine's own figures in each language, bad files are refused with the engine's reason,
// and there is no console error and no security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  artifacts,
  fixed,
  importReports,
  notBuilt,
  numberIn,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const fixture = realFixture;
const reports = [
  fixture("mt4_html", "fyntura-open-trades-withdrawals.htm"),
  fixture("mt4_html", "oanda-usd-balance-adjustment-financing.htm"),
];

// A small sweep of two parameters as a tester exports it, with in- and out-of-sample profit.
function sweepCsv() {
  const lines = [
    "Pass,Result,Profit,Profit Factor,Trades,Back Profit,Forward Profit,FastMA,SlowMA",
  ];
  let pass = 0;
  for (const fast of [5, 10, 15, 20])
    for (const slow of [30, 50, 70]) {
      const profit = 40 * fast - 3 * slow - 150 + ((fast * slow) % 37);
      const forward = Math.round(profit * 0.6 - 20 + (slow % 7));
      lines.push(
        [
          ++pass,
          10000 + profit,
          profit,
          (1 + profit / 1000).toFixed(2),
          50 + fast,
          profit,
          forward,
          fast,
          slow,
        ].join(","),
      );
    }
  return `${lines.join("\r\n")}\r\n`;
}

const LANGS = ["zh", "en", "zh-TW"];

test(
  "simulation and portfolio pages show the engine's figures in each language",
  { skip: notBuilt, timeout: 900_000 },
  async () => {
    const files = mkdtempSync(join(tmpdir(), "kovra-opt-"));
    try {
      await withKovraPage(
        async ({ app, page, ipc }) => {
          const sweep = join(files, "ma-sweep.csv");
          writeFileSync(sweep, sweepCsv());
          const notSweep = join(files, "shopping-list.csv");
          writeFileSync(
            notSweep,
            "Item,Shop\r\nbread,corner\r\nmilk,corner\r\n",
          );
          // A legacy workbook starts with the compound-document signature.
          const legacy = join(files, "old-report.xls");
          writeFileSync(
            legacy,
            Buffer.concat([
              Buffer.from("d0cf11e0a1b11ae1", "hex"),
              Buffer.alloc(4096, 0),
            ]),
          );

          const sent = new Map();
          page.on("request", (r) => {
            const m = /\/ipc\/(\w+)$/.exec(r.url());
            if (m && r.method() === "POST")
              sent.set(m[1], r.postDataJSON() ?? {});
          });
          const answerOf = (command) => {
            const args = sent.get(command);
            assert.ok(args, `the page sent ${command}`);
            return ipc(command, args);
          };
          const open = (path) => openRoute(page, app.url, path);
          const text = (selector) =>
            page.textContent(selector, { timeout: 60_000 });
          const kpi = (selector) => text(`${selector} .kv-kpi__value`);
          const shot = (name) => screenshot(page, name, { fullPage: true });
          // A block that the frame's own scrolling keeps below the fold.
          const part = (selector, name) =>
            page
              .locator(selector)
              .screenshot({ path: join(artifacts, `${name}.png`) });
          const figure = (shown, value, digits, what) =>
            Number.isFinite(value)
              ? assert.equal(numberIn(shown), fixed(value, digits), what)
              : assert.equal(shown.trim(), "—", what);

          await page.goto(app.url);
          await untilReady(page);
          const ids = await importReports(ipc, reports);
          const choose = (lang) =>
            page.evaluate(
              ([id, l]) => {
                localStorage.setItem("kovra-active-account-id", id);
                localStorage.setItem("kovra.lang", l);
              },
              [ids[0], lang],
            );

          for (const lang of LANGS) {
            await choose(lang);

            // Robustness: nothing runs until asked, then the engine's baseline and tests.
            await open("/analysis/simulate/robustness");
            await page.waitForSelector('[data-testid="robustness-inputs"]');
            assert.equal(
              await page.locator('[data-testid="robustness-result"]').count(),
              0,
            );
            await page.fill('[data-field="nIterations"]', "40");
            await page.click('[data-testid="robustness-run"]');
            await page.waitForSelector('[data-testid="robustness-result"]', {
              timeout: 120_000,
            });
            const suite = await answerOf("kovra_robustness_suite");
            assert.equal(sent.get("kovra_robustness_suite").nIterations, 40);
            const b = suite.baseline;
            figure(
              await kpi('[data-card="net_profit"]'),
              b.net_profit,
              2,
              "baseline net",
            );
            figure(
              await kpi('[data-card="win_rate"]'),
              b.win_rate,
              1,
              "baseline win rate",
            );
            figure(
              await kpi('[data-card="profit_factor"]'),
              b.profit_factor,
              2,
              "baseline PF",
            );
            figure(
              await kpi('[data-card="sharpe"]'),
              b.sharpe,
              2,
              "baseline Sharpe",
            );
            if (suite.tests.skip_random?.available)
              figure(
                await text(
                  '[data-test="skip_random"] [data-metric="net_profit"] td:nth-child(2)',
                ),
                suite.tests.skip_random.metrics.net_profit.mean,
                2,
                "skip mean net",
              );
            if (suite.tests.slippage?.available)
              figure(
                await text('[data-test="slippage"] [data-line="delta"] dd'),
                suite.tests.slippage.delta_net_profit,
                2,
                "slippage delta",
              );
            await shot(`simulate-robustness-${lang}`);
            await part(
              '[data-testid="robustness-result"]',
              `simulate-robustness-result-${lang}`,
            );
            // The answer is remembered for the same inputs.
            await open("/analysis/simulate/robustness");
            await page.fill('[data-field="nIterations"]', "40");
            await page.waitForSelector('[data-testid="robustness-result"]');

            // Walk-forward.
            await open("/analysis/simulate/walkforward");
            await page.waitForSelector('[data-testid="walkforward-inputs"]');
            await Promise.all([
              page.waitForResponse(
                (r) => r.url().endsWith("/ipc/kovra_walk_forward_plus"),
                {
                  timeout: 120_000,
                },
              ),
              page.click('[data-testid="walkforward-run"]'),
            ]);
            await page.waitForFunction(
              () =>
                !document.querySelector('[data-testid="walkforward-run"]')
                  ?.disabled,
            );
            const wf = await answerOf("kovra_walk_forward_plus");
            assert.deepEqual(
              [
                sent.get("kovra_walk_forward_plus").mode,
                sent.get("kovra_walk_forward_plus").nSegments,
              ],
              ["rolling", 6],
            );
            if (wf.available && wf.segments.length > 0) {
              assert.equal(
                await page
                  .locator('[data-testid="walkforward-segments"] tbody tr')
                  .count(),
                wf.segments.length,
              );
              figure(
                await text(
                  '[data-testid="walkforward-segments"] tbody tr:first-child [data-efficiency]',
                ),
                wf.segments[0].oos_efficiency * 100,
                0,
                "first efficiency",
              );
              if (wf.overall_oos_kpi?.trade_count > 0)
                assert.equal(
                  numberIn(
                    await text(
                      '[data-testid="walkforward-overall"] [data-stat="trades"] [data-value]',
                    ),
                  ),
                  wf.overall_oos_kpi.trade_count,
                );
              figure(
                await text(
                  '[data-testid="walkforward-stability"] [data-stat="consistency"] [data-value]',
                ),
                wf.stability.consistency_score,
                0,
                "consistency",
              );
            } else {
              await page.waitForSelector(".kv-state--error");
            }
            await shot(`simulate-walkforward-${lang}`);

            // Benchmark: the zero-growth line of the engine's list.
            await open("/analysis/portfolio/benchmark");
            await page.waitForSelector(
              '[data-testid="benchmark-result"], .kv-state--error',
              {
                timeout: 60_000,
              },
            );
            const bench = await answerOf("kovra_benchmark_compare");
            assert.equal(
              sent.get("kovra_benchmark_compare").benchmarkId,
              "flat",
            );
            if (bench.available) {
              figure(
                await kpi('[data-kpi="alpha"]'),
                bench.alpha_annualized * 100,
                2,
                "alpha",
              );
              figure(
                await kpi('[data-kpi="beta"]'),
                bench.beta ?? NaN,
                2,
                "beta",
              );
              figure(
                await kpi('[data-kpi="port"]'),
                bench.portfolio_return_annualized * 100,
                2,
                "portfolio annualized",
              );
              await page.waitForSelector(
                '[data-testid="benchmark-chart"] canvas',
              );
              assert.equal(
                Number(
                  /\d+/.exec(await text('[data-testid="benchmark-days"]'))[0],
                ),
                bench.n_days,
              );
            }
            await shot(`portfolio-benchmark-${lang}`);

            // Account comparison: the selected account, then the second added.
            await open("/analysis/portfolio/compare");
            await page.waitForSelector('[data-testid="compare-matrix"]', {
              timeout: 60_000,
            });
            await page.click(
              `[data-testid="compare-accounts"] [data-account="${ids[1]}"]`,
            );
            await page.waitForSelector(
              `[data-testid="compare-matrix"] th[data-account="${ids[1]}"]`,
              { timeout: 60_000 },
            );
            const matrix = await answerOf("kovra_compare_kpi_matrix");
            assert.deepEqual(
              sent.get("kovra_compare_kpi_matrix").accountIds,
              ids,
            );
            for (const key of ["net_profit", "trade_count", "win_rate"]) {
              const row = matrix.rows.find((r) => r.key === key);
              for (const [i, a] of matrix.accounts.entries())
                figure(
                  await text(`[data-row="${key}"] td[data-account="${a.id}"]`),
                  row.values[i] ?? NaN,
                  key === "trade_count" ? 0 : 2,
                  `${key} of ${a.name}`,
                );
            }
            await shot(`portfolio-compare-matrix-${lang}`);
            await page.click('[data-tab="curves"]');
            await page.waitForSelector(
              '[data-testid="compare-curves"] canvas',
              {
                timeout: 60_000,
              },
            );
            await shot(`portfolio-compare-curves-${lang}`);
            await page.click('[data-tab="heatmap"]');
            await page.waitForSelector(
              '[data-testid="compare-heatmap"], .kv-state--empty',
              {
                timeout: 60_000,
              },
            );
            const heat = await answerOf("kovra_compare_pair_heatmap");
            if (!heat.message) {
              const rho = heat.matrix.find(
                (m) => m.account_a === ids[0] && m.account_b === ids[1],
              );
              figure(
                await text(`[data-cell="${ids[0]}:${ids[1]}"]`),
                rho ? rho.rho : NaN,
                2,
                "correlation",
              );
            }
            await shot(`portfolio-compare-heatmap-${lang}`);
          }

          // Optimisation: files picked through the page's own picker in the browser.
          await choose("zh");
          await open("/analysis/simulate/optimization");
          await page.waitForSelector('[data-testid="optimization-no-files"]');
          const pick = async (file) => {
            const [chooser] = await Promise.all([
              page.waitForEvent("filechooser"),
              page.click('[data-testid="optimization-import"]'),
            ]);
            await chooser.setFiles(file);
          };
          // A file that is not an optimisation export, and a legacy workbook: the engine's reason.
          for (const bad of [notSweep, legacy]) {
            await Promise.all([
              page.waitForResponse(
                (r) => r.url().endsWith("/ipc/kovra_load_opt_file"),
                {
                  timeout: 60_000,
                },
              ),
              pick(bad),
            ]);
            await page.waitForSelector(".kv-state--error", { timeout: 60_000 });
            const shown = await text(".kv-state--error .kv-state__description");
            assert.ok(shown.trim().length > 0, `${bad}: a reason`);
            assert.equal(
              await page.locator('[data-testid="optimization-files"]').count(),
              0,
            );
            await shot(
              `simulate-optimization-refused-${bad.endsWith(".xls") ? "xls" : "csv"}`,
            );
          }
          await pick(sweep);
          await page.waitForSelector(
            '[data-testid="optimization-files"] tbody tr',
            {
              timeout: 60_000,
            },
          );
          const [record] = (await ipc("kovra_list_opt_files", {})).items;
          assert.equal(record.n_rows, 12);
          assert.deepEqual(record.param_columns, ["FastMA", "SlowMA"]);

          for (const lang of LANGS) {
            await choose(lang);
            await open("/analysis/simulate/optimization");
            await page.click(`[data-file="${record.id}"] button:first-child`);
            await page.waitForSelector('[data-testid="optimization-panel"]');
            await page.click('[data-testid="optimization-run-scatter"]');
            await page.waitForSelector('[data-testid="optimization-surface"]', {
              timeout: 60_000,
            });
            const scatter = await answerOf("kovra_opt_scatter");
            assert.equal(
              sent.get("kovra_opt_scatter").filePath,
              record.file_path,
            );
            assert.equal(
              await page
                .locator('[data-testid="optimization-surface"] tbody tr')
                .count(),
              scatter.y_vals.length,
            );
            await page.selectOption('[data-field="param_y"]', "");
            await page.click('[data-testid="optimization-run-scatter"]');
            await page.waitForSelector('[data-testid="optimization-scatter"]', {
              timeout: 60_000,
            });
            const points = await answerOf("kovra_opt_scatter");
            assert.equal(
              await page
                .locator('[data-testid="optimization-scatter"] circle')
                .count(),
              points.points.length,
            );
            await page.click('[data-testid="optimization-run-plateau"]');
            await page.waitForSelector('[data-testid="optimization-plateau"]', {
              timeout: 60_000,
            });
            const plateau = await answerOf("kovra_opt_plateau");
            assert.equal(sent.get("kovra_opt_plateau").topPct, 20);
            figure(
              await kpi('[data-kpi="best"]'),
              plateau.best_kpi,
              2,
              "best KPI",
            );
            figure(
              await kpi('[data-kpi="threshold"]'),
              plateau.threshold_kpi,
              2,
              "threshold KPI",
            );
            await page.click('[data-testid="optimization-run-overfitting"]');
            await page.waitForSelector(
              '[data-testid="optimization-overfitting"]',
              {
                timeout: 60_000,
              },
            );
            const of = await answerOf("kovra_overfitting_score");
            figure(
              await kpi('[data-kpi="is_avg"]'),
              of.avg_is_kpi,
              2,
              "IS mean",
            );
            figure(
              await kpi('[data-kpi="oos_avg"]'),
              of.avg_oos_kpi,
              2,
              "OOS mean",
            );
            figure(
              await kpi('[data-kpi="degradation"]'),
              of.degradation_ratio === null ? NaN : of.degradation_ratio * 100,
              0,
              "retention",
            );
            await shot(`simulate-optimization-${lang}`);
            await part(
              '[data-testid="optimization-panel"]',
              `simulate-optimization-panel-${lang}`,
            );
          }

          // Deleting the file under analysis removes the panel.
          await page.click(`[data-file="${record.id}"] button:last-child`);
          await page.waitForSelector('[data-testid="optimization-no-files"]', {
            timeout: 60_000,
          });
          assert.equal(
            await page.locator('[data-testid="optimization-panel"]').count(),
            0,
          );
        },
        { failureShot: "simulate-portfolio-failure" },
      );
    } finally {
      rmSync(files, { recursive: true, force: true });
    }
  },
);

// The drawdown, distribution, advanced risk, MFE/MAE, rule-based review, portfolio and periodic snapshot pages in headless chromium against the
// real `kovra --headless`, on a workspace holding real reports (an MT4 statement, an MT5 tester
// report and a tester workbook) and the sample account: each page shows the engine's own figures
// in each language, with no console error and no security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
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

const skip = notBuilt;
const reports = [
  ["mt4", realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm")],
  [
    "mt5-tester",
    realFixture(
      "mt5_strategy_tester_html",
      "metaquotes-demo-1001-trades-hedge.html",
    ),
  ],
  [
    "tester-xlsx",
    realFixture(
      "mt5_strategy_tester_xlsx",
      "blueberry-xauusd-1390-trades.xlsx",
    ),
  ],
];

test(
  "analysis pages show the engine's figures of real reports in each language",
  { skip, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc, shot }) => {
      const ready = () => untilReady(page);
      // The arguments the page sent with each command, by command and account.
      const sent = new Map();
      page.on("request", (r) => {
        const m = /\/ipc\/(\w+)$/.exec(r.url());
        if (!m || r.method() !== "POST") return;
        const args = r.postDataJSON() ?? {};
        sent.set(`${m[1]}:${args.accountId ?? ""}`, args);
      });
      const sentArgs = (command, accountId) => {
        const args = sent.get(`${command}:${accountId}`);
        assert.ok(args, `the page sent ${command} for ${accountId}`);
        return args;
      };
      const answerOf = (command, accountId, override = {}) =>
        ipc(command, { ...sentArgs(command, accountId), ...override });
      // A fresh document each time, so that the stored selection and language are read again.
      const open = (path) => openRoute(page, app.url, path);
      const kpi = (selector) =>
        page.textContent(`${selector} .kv-kpi__value`, { timeout: 60_000 });

      // The deep-analysis figures against the engine's answer (each shown only when present).
      const figureText = (selector) =>
        page.textContent(
          `[data-testid="distribution-deep"] ${selector} .font-mono`,
        );
      // A figure shown with `digits` decimals stands for the engine's value, rounded either way
      // at the last digit.
      // A figure below what its digits can show reads "< 0.0001": then the value is under the bound.
      const shownAs = (text, value, digits, message) =>
        assert.ok(
          /</.test(text)
            ? value >= 0 && value < numberIn(text)
            : Math.abs(numberIn(text) - value) <= 0.5 * 10 ** -digits + 1e-9,
          `${message}: ${text} for ${value}`,
        );
      const checkDeepAnalysis = async (name, plus) => {
        const c = plus.lift_curve?.concentration_metrics ?? {};
        if (Number.isFinite(c.top_20_pct_contribution)) {
          shownAs(
            await figureText('[data-figure="top_20_pct_contribution"]'),
            c.top_20_pct_contribution,
            2,
            `${name}: top 20% contribution`,
          );
          shownAs(
            await figureText('[data-figure="gini_coefficient"]'),
            c.gini_coefficient,
            3,
            `${name}: Gini`,
          );
        }
        const win = plus.streak_depth?.win_stats;
        if (win) {
          const at = (f) =>
            figureText(`[data-streak="win"] [data-figure="${f}"]`);
          assert.equal(
            await at("count"),
            String(win.count),
            `${name}: win streaks`,
          );
          assert.equal(
            await at("max"),
            String(win.max),
            `${name}: longest win streak`,
          );
        }
        const r = plus.r_multiple;
        if (r?.available)
          shownAs(
            await figureText('[data-figure="expectancy_r"]'),
            r.expectancy_r,
            3,
            `${name}: R expectancy`,
          );
        const qq = plus.qq_plot;
        if (qq?.n > 0 && qq.test_available)
          shownAs(
            await page.textContent(
              '[data-testid="distribution-deep"] [data-figure="normality_p"]',
            ),
            qq.p_value,
            4,
            `${name}: normality p`,
          );
      };
      const eventually = async (check, tries = 40) => {
        for (let i = 1; ; i++) {
          try {
            return await check();
          } catch (e) {
            if (i >= tries) throw e;
            await page.waitForTimeout(250);
          }
        }
      };
      const evidenceRunsLabels = {
        trending: "结果成簇聚集",
        alternating: "结果交替出现",
        random: "未偏离随机",
        "n/a": "样本不足",
      };
      const runsLabels = {
        trending: "趋势聚集（连续模式显著）",
        alternating: "反转聚集（一胜一负）",
        random: "接近随机",
        "n/a": "样本不足",
      };

      await page.goto(app.url);
      await ready();
      const ids = await importReports(ipc, reports.map(([, file]) => file));
      const accounts = reports.map(([name], i) => [name, ids[i]]);
      const sample = await ipc("kovra_create_sample_data", {});
      accounts.push(["sample", sample.account_id]);

      const select = async (accountId, lang = "zh") => {
        await page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [accountId, lang],
        );
      };

      for (const [name, accountId] of accounts) {
        await select(accountId);
        // The packs as the engine answers the pages' own requests (selection and balance basis).
        let core = null;
        let risk = null;

        // Drawdown: reached from the performance page's next button.
        await open("/analysis/overview/performance");
        await page.click(
          'button[aria-label="下一页"], button[aria-label="Next"]',
        );
        await page.waitForSelector('[data-testid="drawdown-kpis"]', {
          timeout: 60_000,
        });
        core = await answerOf("kovra_get_core_pack", accountId);
        const dd = core.drawdown;
        assert.equal(
          numberIn(await kpi('[data-figure="max_drawdown_abs"]')),
          fixed(dd.max_drawdown_abs),
          `${name}: max drawdown amount`,
        );
        assert.equal(
          numberIn(await kpi('[data-figure="max_drawdown_pct"]')),
          fixed(dd.max_drawdown_pct),
          `${name}: max drawdown percentage`,
        );
        if (dd.drawdowns.length > 0) {
          await page.waitForSelector('[data-testid="drawdown-periods"]');
          assert.equal(
            await page
              .locator('[data-testid="drawdown-periods"] tbody tr')
              .count(),
            Math.min(20, dd.drawdowns.length),
            `${name}: drawdown periods`,
          );
        }
        if (dd.underwater.length > 0)
          await page.waitForSelector('[data-testid="underwater-chart"] canvas');
        const std = dd.drawdown_views?.standardized;
        if (std?.available)
          assert.equal(
            numberIn(
              await page.textContent(
                '[data-basis="standardized"] [data-value]',
              ),
            ),
            fixed(std.max_drawdown_pct ?? 0),
          );
        // The report's own basis names the platform of the report it was read from.
        const kind = String(
          dd.drawdown_views?.report_original?.source_report_type ?? "",
        ).toLowerCase();
        const basisName = await page.textContent(
          '[data-basis="report_original"] .font-semibold',
        );
        if (kind.startsWith("mt5"))
          assert.match(basisName, /MT5/, `${name}: report basis ${basisName}`);
        if (!kind.startsWith("mt4"))
          assert.doesNotMatch(basisName, /MT4/, `${name}: ${basisName}`);
        // Every KPI value stands whole inside its card: nothing is cut off.
        const cut = await page.$$eval(".kv-kpi__value", (els) =>
          els
            .filter((e) => {
              const card = e.closest(".kv-kpi").getBoundingClientRect();
              const box = e.getBoundingClientRect();
              return box.right > card.right + 0.5 || box.left < card.left - 0.5;
            })
            .map((e) => e.textContent),
        );
        assert.deepEqual(cut, [], `${name}: KPI values wider than their card`);
        await shot(`analysis-drawdown-${name}`);

        // Distribution: profit from the core pack, then pips on its own.
        await open("/analysis/overview/distribution");
        await page.waitForSelector('[data-stat="count"]', { timeout: 60_000 });
        const stats = core.distribution.stats;
        assert.equal(await kpi('[data-stat="count"]'), String(stats.count));
        assert.equal(
          numberIn(await kpi('[data-stat="mean"]')),
          fixed(stats.mean),
        );
        assert.equal(
          numberIn(await kpi('[data-stat="max"]')),
          fixed(stats.max),
        );
        if (core.distribution.bins.length > 0)
          await page.waitForSelector(
            '[data-testid="distribution-histogram"] canvas',
          );
        // The deep analysis: the engine's concentration, streaks, normality and R figures.
        await page.click('[data-testid="distribution-deep-toggle"]');
        await page.waitForSelector('[data-testid="distribution-deep"]');
        assert.equal(
          await page.locator('[data-testid="plus-error"]').count(),
          0,
          `${name}: the deep analysis loads`,
        );
        await checkDeepAnalysis(
          name,
          await answerOf("kovra_advanced_distribution_plus", accountId),
        );
        await shot(`analysis-distribution-${name}`);
        const deepShot = (file) =>
          page
            .locator('[data-testid="distribution-deep"]')
            .screenshot({ path: join(artifacts, `${file}.png`) });
        await deepShot(`analysis-distribution-deep-${name}`);
        await page.click('[data-field="r_multiple"]');
        await page.waitForSelector('[data-testid="distribution-deep"]', {
          timeout: 60_000,
        });
        const plusR = await ipc("kovra_advanced_distribution_plus", {
          accountId,
          by: "r_multiple",
        });
        assert.equal(plusR.by, "r_multiple");
        await eventually(() =>
          assert.equal(
            sentArgs("kovra_advanced_distribution_plus", accountId).by,
            "r_multiple",
          ),
        );
        // The page shows the profit basis until the R basis has arrived.
        await eventually(() => checkDeepAnalysis(`${name} (R)`, plusR));
        await deepShot(`analysis-distribution-deep-r-${name}`);
        const pips = await ipc("kovra_get_distribution", {
          accountId,
          by: "pips",
        });
        await page.click('[data-field="pips"]');
        await page.waitForFunction(
          (median) =>
            document.querySelector('[data-stat="median"] .kv-kpi__value')
              ?.textContent === median,
          Number.isFinite(pips.stats.median)
            ? pips.stats.median.toLocaleString("en-US", {
                minimumFractionDigits: 2,
                maximumFractionDigits: 2,
              })
            : "N/A",
          { timeout: 60_000 },
        );
        assert.equal(
          await kpi('[data-stat="count"]'),
          String(pips.stats.count),
        );

        // Advanced risk.
        await open("/analysis/risk/advanced-risk");
        await page.waitForSelector('[data-testid="risk-cards"]', {
          timeout: 60_000,
        });
        risk = await answerOf("kovra_get_risk_pack", accountId);
        const a = risk.advanced;
        for (const [card, v] of [
          ["sqn", a.sqn.sqn],
          ["z_score", a.z_score.z_score],
          ["ulcer", a.ulcer.ulcer_index],
          ["k_ratio", a.k_ratio.k_ratio],
        ]) {
          const text = await kpi(`[data-card="${card}"]`);
          if (Number.isFinite(v))
            assert.equal(numberIn(text), fixed(v), `${name}: ${card}`);
          else assert.equal(text, "—", `${name}: ${card}`);
        }
        await page.waitForSelector('[data-testid="evidence-summary"]');
        const evidence = await answerOf(
          "kovra_professional_statistical_evidence",
          accountId,
        );
        assert.equal(evidence.available, true, `${name}: evidence available`);
        const me = evidence.mean_evidence;
        assert.equal(
          numberIn(await kpi('[data-evidence="mean"]')),
          fixed(me.mean),
          `${name}: evidence mean`,
        );
        assert.deepEqual(
          (await kpi('[data-evidence="ci"]')).split(" – ").map(numberIn),
          [fixed(me.ci_lower), fixed(me.ci_upper)],
          `${name}: evidence interval`,
        );
        assert.equal(
          await kpi('[data-evidence="p_value"]'),
          me.p_value < 0.001 ? "< 0.001" : me.p_value.toFixed(3),
          `${name}: evidence p-value`,
        );
        assert.equal(
          await kpi('[data-evidence="runs"]'),
          runsLabels[evidence.runs_test.interpretation],
          `${name}: runs`,
        );
        await shot(`analysis-advanced-risk-${name}`);

        // The summary's button opens the full evidence page, which shows the engine's answer to
        // its own request, first on net profit, then on R multiples.
        await page.click('[data-testid="evidence-summary"] button');
        await page.waitForSelector(
          '[data-testid="statistical-evidence-page"]',
          {
            timeout: 60_000,
          },
        );
        assert.match(
          page.url(),
          /#\/analysis\/professional\/statistical-evidence$/,
        );
        const evidenceFor = async (measure) => {
          await eventually(() => {
            const args = sentArgs(
              "kovra_professional_statistical_evidence",
              accountId,
            );
            assert.equal(args.measure, measure);
            assert.equal(args.bootstrapIterations, 5000);
          });
          return answerOf("kovra_professional_statistical_evidence", accountId);
        };
        const checkEvidencePage = async (label, full) => {
          if (!full.available) {
            await page.waitForSelector(
              '[data-testid="statistical-evidence-page"] .kv-state',
              { timeout: 60_000 },
            );
            return;
          }
          await page.waitForSelector('[data-testid="evidence-kpis"]', {
            timeout: 60_000,
          });
          const shownKpi = (id) => kpi(`[data-kpi="${id}"]`);
          const fm = full.mean_evidence;
          if (Number.isFinite(fm.mean))
            assert.equal(
              numberIn(await shownKpi("mean")),
              fixed(fm.mean),
              `${label}: mean`,
            );
          if (Number.isFinite(fm.p_value))
            assert.equal(
              await shownKpi("p_value"),
              fm.p_value < 0.0001 ? "< 0.0001" : fm.p_value.toFixed(4),
              `${label}: p-value`,
            );
          assert.equal(
            await page.textContent(
              '[data-testid="evidence-runs"] [data-state]',
            ),
            evidenceRunsLabels[full.runs_test.interpretation] ??
              evidenceRunsLabels["n/a"],
            `${label}: runs reading`,
          );
          const ww = full.transitions?.counts?.WW;
          if (Number.isFinite(ww))
            assert.equal(
              numberIn(
                await page.textContent(
                  '[data-testid="evidence-transitions"] [data-tile="WW"] .font-mono',
                ),
              ),
              ww,
              `${label}: WW transitions`,
            );
        };
        await checkEvidencePage(name, await evidenceFor("profit_net"));
        await shot(`analysis-statistical-evidence-${name}`);
        await page.click(
          '[data-testid="statistical-evidence-page"] [data-option="r_multiple"]',
        );
        await checkEvidencePage(`${name} (R)`, await evidenceFor("r_multiple"));

        // MFE/MAE: the report's own excursions, or the reason they are missing.
        await open("/analysis/risk/mfe-mae");
        await page.waitForSelector('[data-testid="mfe-mae-page"]', {
          timeout: 60_000,
        });
        const m = risk.mfe_mae;
        if (m.availability.available) {
          await page.waitForSelector('[data-testid="sl-diagnosis"]');
          await page.click('[data-testid="sl-simulate"]');
          const sim = await ipc("kovra_sl_simulation", {
            slPipsTest: [10, 20, 30, 50, 100],
            accountId,
          });
          await page.waitForSelector('[data-testid="sl-results"]', {
            timeout: 60_000,
          });
          const rows = page.locator('[data-testid="sl-results"] tbody tr');
          assert.equal(await rows.count(), sim.results.length + 1);
          assert.equal(
            numberIn(await rows.nth(0).locator("td").nth(1).textContent()),
            fixed(sim.baseline_total_pips, 1),
          );
        } else {
          await page.waitForSelector("text=当前数据暂不支持此分析");
        }
        await shot(`analysis-mfe-mae-${name}`);

        // The rule-based review prompt carries the account's own figures.
        await open("/analysis/review/ai-suite#rule");
        const prompt = await page.waitForSelector(
          '[data-testid="review-prompt"]',
          {
            timeout: 60_000,
          },
        );
        const text = await prompt.textContent();
        assert.match(text, new RegExp(`成交数: ${core.metrics.trade_count}\n`));
        assert.match(text, new RegExp(`回撤段数: ${dd.drawdown_count}\n`));
        assert.equal(
          numberIn(await page.textContent('[data-testid="review-length"]')),
          text.length,
        );
        await shot(`analysis-review-rule-${name}`);
      }

      // Every page in the other two languages, with its figures.
      const [, mt4] = accounts[0];
      for (const lang of ["en", "zh-TW"]) {
        await select(mt4, lang);
        for (const [path, selector, label] of [
          [
            "/analysis/overview/drawdown",
            '[data-figure="max_drawdown_abs"]',
            "drawdown",
          ],
          [
            "/analysis/overview/distribution",
            '[data-stat="count"]',
            "distribution",
          ],
          [
            "/analysis/risk/advanced-risk",
            '[data-card="sqn"]',
            "advanced-risk",
          ],
          ["/analysis/risk/mfe-mae", '[data-testid="mfe-mae-page"]', "mfe-mae"],
          [
            "/analysis/review/ai-suite#rule",
            '[data-testid="review-prompt"]',
            "review-rule",
          ],
          [
            "/analysis/portfolio/optimization-suite#portfolio",
            '[data-testid="portfolio-table"]',
            "portfolio",
          ],
          [
            "/analysis/reports/export#periodic",
            '[data-testid="periodic-page"] .kv-state',
            "periodic",
          ],
        ]) {
          await open(path);
          await page.waitForSelector(selector, { timeout: 60_000 });
          if (label === "distribution") {
            await page.click('[data-testid="distribution-deep-toggle"]');
            await page.waitForSelector('[data-testid="distribution-deep"]');
          }
          if (label === "advanced-risk") {
            await page.waitForSelector('[data-evidence="mean"]', {
              timeout: 60_000,
            });
            // The runs reading is read whole, never cut off.
            assert.ok(
              await page.$eval(
                '[data-evidence="runs"] .kv-kpi__value',
                (el) => el.scrollWidth <= el.clientWidth,
              ),
              `${lang}: the runs reading fits its card`,
            );
          }
          if (lang === "en") {
            const text = await page.textContent("main");
            assert.doesNotMatch(
              text,
              /[\u4e00-\u9fff]/,
              `${label}: no Chinese text in English`,
            );
          }
          await shot(`analysis-${label}-${lang}`);
        }
      }

      // The portfolio of a project with two real accounts: one row each, summed totals and the
      // correlation matrix.
      const pair = [accounts[0][1], accounts[1][1]];
      const project = await ipc("kovra_create_project", {
        payload: {
          name: "E2E portfolio",
          account_ids: pair,
          date_from: null,
          date_to: null,
          base_currency: "USD",
          filter: {},
          notes_md: "",
        },
      });
      await page.evaluate((p) => {
        localStorage.setItem("kovra.lang", "zh");
        localStorage.setItem(
          "kovra-active-project-v1",
          JSON.stringify({
            id: p.id,
            name: p.name,
            accountIds: p.account_ids,
            dateFrom: null,
            dateTo: null,
            filter: {},
            baseCurrency: "USD",
          }),
        );
      }, project);
      await open("/analysis/portfolio/optimization-suite#portfolio");
      await page.waitForSelector('[data-testid="portfolio-table"]', {
        timeout: 60_000,
      });
      const each = await Promise.all(
        pair.map((id) => answerOf("kovra_get_metrics", id)),
      );
      assert.equal(
        await page.locator('[data-testid="portfolio-table"] tbody tr').count(),
        2,
      );
      assert.equal(
        numberIn(await kpi('[data-total="trades"]')),
        each[0].trade_count + each[1].trade_count,
      );
      assert.equal(
        numberIn(await kpi('[data-total="net_profit"]')),
        fixed(each[0].net_profit + each[1].net_profit),
      );
      assert.equal(
        await page
          .locator('[data-testid="correlation-matrix"] tbody td')
          .count(),
        4,
      );
      await shot("analysis-portfolio-project");
      await page.evaluate(() =>
        localStorage.removeItem("kovra-active-project-v1"),
      );

      // The periodic snapshot on a day inside the sample's history: the week's figures are the
      // engine's metrics of those seven UTC days; the real reports are long past and show the
      // empty state after trying the longer windows.
      await select(mt4, "zh");
      await open("/analysis/reports/export#periodic");
      await page.waitForSelector("text=这个时段没有交易", { timeout: 60_000 });
      await shot("analysis-periodic-empty");
      // The windows can end on the history's last trade instead: its week has trades.
      await page.click('[data-testid="anchor-jump"]');
      await page.waitForSelector('[data-testid="snapshot-cards"]', {
        timeout: 60_000,
      });
      const lastTrade = await ipc("kovra_list_trades", {
        accountId: mt4,
        page: 1,
        pageSize: 1,
        sort: { column: "close_time_utc", direction: "desc" },
      });
      const lastDay = String(lastTrade.rows[0].close_time_utc).slice(0, 10);
      assert.ok(
        (await page.textContent('[data-testid="snapshot-text"]')).includes(
          `~ ${lastDay}`,
        ),
        `the windows end on ${lastDay}`,
      );
      assert.equal(
        await page.getAttribute(
          '[data-testid="snapshot-anchor"] [aria-pressed="true"]',
          "data-anchor",
        ),
        "last-trade",
      );
      const [, sampleId] = accounts[accounts.length - 1];
      await page.clock.setFixedTime(new Date("2024-03-15T12:00:00Z"));
      await select(sampleId, "zh");
      await open("/analysis/reports/export#periodic");
      await page.waitForSelector('[data-testid="snapshot-cards"]', {
        timeout: 60_000,
      });
      const week = await answerOf("kovra_get_metrics", sampleId, {
        filter: { date_from: "2024-03-09", date_to: "2024-03-15" },
      });
      assert.ok(week.trade_count > 0, "the sample has trades in that week");
      assert.equal(
        numberIn(
          await page.textContent('[data-card="trade_count"] [data-value]'),
        ),
        week.trade_count,
      );
      assert.equal(
        numberIn(
          await page.textContent('[data-card="net_profit"] [data-value]'),
        ),
        fixed(week.net_profit),
      );
      assert.match(
        await page.textContent('[data-testid="snapshot-text"]'),
        /\*\*时段\*\*: 2024-03-09 ~ 2024-03-15/,
      );
      await shot("analysis-periodic-sample");

    }, { failureShot: "analysis-failure" });
  },
);

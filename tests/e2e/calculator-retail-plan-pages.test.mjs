// The position calculator, glossary, daily risk budget, compounding projection and equity
// milestone pages in headless chromium against the real `kovra --headless`, on a workspace
// holding a real MT4 statement: each page shows the engine's own answer to the page's own request
// in each language, a bad field is refused on the page without a call, and nothing raises a
// console error or a security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  commandRecorder,
  cspViolations,
  eventually,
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

// Money as the pages print it, two decimals; "—" only where the engine gave no number.
const moneyShown = (text, v, what) => {
  if (!Number.isFinite(v)) assert.equal(text.trim(), "—", what);
  else assert.equal(numberIn(text), fixed(v), `${what}: ${text} for ${v}`);
};

test(
  "calculator, glossary and capital-plan pages show the engine's answers",
  { skip: notBuilt, timeout: 900_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const { sent, answerOf } = commandRecorder(page, app.url);
      const calls = new Map();
      page.on("request", (r) => {
        const m = /\/ipc\/(\w+)$/.exec(r.url());
        if (m && r.method() === "POST") calls.set(m[1], (calls.get(m[1]) ?? 0) + 1);
      });
      const open = (path) => openRoute(page, app.url, path);
      const text = (selector) => page.textContent(selector, { timeout: 60_000 });
      const kpi = (scope, id) => text(`${scope} [data-kpi="${id}"] .kv-kpi__value`);
      const clean = async (selector, lang) => {
        assert.deepEqual(await cspViolations(page), [], `${selector}: no policy violation`);
        if (lang !== "en") return;
        const shown = await page.innerText(selector);
        assert.ok(!CJK.test(shown), `${selector}: no Chinese in English: ${shown.match(CJK)}`);
      };

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(imported.trade_count >= 30, "enough trades to resample");
      const accountId = imported.account_id;
      // The most traded currency pair, whose pip value the calculator knows without a rate.
      const { symbols } = await ipc("kovra_retail_symbols_list", { accountId, limit: 50 });
      const pair = symbols.find((s) => /^[A-Z]{3}USD/.test(s.symbol.toUpperCase())) ?? symbols[0];
      const symbol = pair.symbol;

      for (const lang of languages) {
        await page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [accountId, lang],
        );

        // Position calculator: on demand, with the account's most traded symbol.
        sent.clear();
        await open("/analysis/simulate/position-suite#calc");
        await page.waitForSelector('[data-testid="calc-form"]', { timeout: 60_000 });
        assert.equal(sent.has("kovra_calculator_position"), false, "nothing before Calculate");
        await page.fill('[data-testid="calc-symbol"]', symbol.toLowerCase());
        await page.click('[data-testid="calc-run"]');
        await page.waitForSelector('[data-testid="calc-result"]', { timeout: 60_000 });
        const args = sent.get("kovra_calculator_position");
        assert.equal(args.symbol, symbol.toUpperCase());
        assert.equal(args.side, "buy");
        assert.equal(args.accountId, accountId);
        assert.equal("contractSize" in args || "pipValueUsd" in args, false);
        const calc = await answerOf("kovra_calculator_position");
        const tone = { danger: "bad", invalid: "bad", warn: "warn" }[calc.verdict] ?? "good";
        assert.equal(
          await page.getAttribute('[data-testid="calc-verdict"]', "data-tone"),
          tone,
          `${lang}: verdict ${calc.verdict}`,
        );
        const ck = (id) => kpi('[data-testid="calc-kpis"]', id);
        const c = calc.calculations;
        if (Number.isFinite(c.recommended_lots))
          assert.equal(numberIn(await ck("lots")), fixed(c.recommended_lots));
        else assert.equal(await ck("lots"), "—");
        moneyShown(await ck("max_loss"), c.max_loss_usd, "worst-case loss");
        moneyShown(await ck("pip_value"), c.pip_value_per_lot_usd, "pip value");
        const row = (scope, id) =>
          text(`[data-testid="${scope}"] [data-row="${id}"] [data-value]`);
        moneyShown(await row("calc-today", "remaining"), calc.today_context.remaining_budget_usd, "left");
        assert.equal(numberIn(await row("calc-today", "traded")), calc.today_context.already_traded);
        const h = calc.history_context;
        if (h.available) {
          assert.equal(
            numberIn(await row("calc-history", "win_rate")),
            fixed(h.win_rate * 100, 1),
            "win rate",
          );
          moneyShown(await row("calc-history", "expectancy"), h.expectancy, "expectancy");
        } else {
          assert.equal(await page.locator('[data-testid="calc-history"]').count(), 0);
        }
        await clean('[data-testid="position-calculator-page"]', lang);
        await screenshot(page, `calc-position-${lang}`, { fullPage: true });

        if (lang === "zh") {
          // A cleared entry is refused on the page, and the last answer goes with it: its lots
          // would read as the refused figures' result.
          const before = calls.get("kovra_calculator_position");
          await page.fill('[data-testid="calc-entry"]', "");
          await page.click('[data-testid="calc-run"]');
          await page.waitForSelector('[data-testid="calc-problem"]');
          await page.waitForTimeout(300);
          assert.equal(calls.get("kovra_calculator_position"), before);
          assert.equal(await page.locator('[data-testid="calc-result"]').count(), 0);
          await screenshot(page, "calc-position-bad-input", { fullPage: true });
          // A sell with its stop under the entry is the engine's "invalid" verdict.
          await page.fill('[data-testid="calc-entry"]', "1.085");
          await page.click('[data-testid="calc-side-sell"]');
          await page.click('[data-testid="calc-run"]');
          await eventually(page, async () =>
            assert.equal(
              await page.getAttribute('[data-testid="calc-verdict"]', "data-tone"),
              "bad",
            ),
          );
          const invalid = await answerOf("kovra_calculator_position");
          assert.equal(invalid.verdict, "invalid");
          // The refusal stands alone: no lot size beside "Invalid input".
          assert.equal(await page.locator('[data-testid="calc-kpis"]').count(), 0);
        }

        // Glossary: the engine's list, a term named by the hash, next and previous.
        await open("/glossary");
        await page.waitForSelector('[data-testid="glossary-card"]', { timeout: 60_000 });
        const lib = await ipc("kovra_glossary_list", {});
        assert.ok(lib.terms.length > 3);
        assert.deepEqual(
          (await text('[data-testid="glossary-count"]')).match(/\d+/g).map(Number),
          [lib.terms.length, lib.categories.length],
        );
        const items = page.locator('[data-testid="glossary-list"] [data-slug]');
        assert.equal(await items.count(), lib.terms.length);
        assert.equal(
          await page.getAttribute('[data-testid="glossary-card"]', "data-slug"),
          lib.terms[0].slug,
        );
        const third = lib.terms[2];
        await page.goto(new URL(`/#/glossary#${encodeURIComponent(third.slug)}`, app.url).href);
        await eventually(page, async () =>
          assert.equal(
            await page.getAttribute('[data-testid="glossary-card"]', "data-slug"),
            third.slug,
          ),
        );
        if (lang === "zh")
          assert.equal(await text('[data-testid="glossary-explanation"]'), third.explanation);
        // An English page writes the engine's formula as it stands; a Chinese one puts its words
        // in Chinese and keeps the symbols on both sides of the equals sign.
        if (third.formula) {
          const formula = await text('[data-testid="glossary-formula"]');
          if (lang === "en") assert.equal(formula, third.formula);
          else {
            assert.match(formula, /[\u4e00-\u9fff]/, `${lang} formula ${formula}`);
            assert.equal(formula.includes(" = "), third.formula.includes(" = "));
            for (const symbol of third.formula.match(/[=/|×√−()]/g) ?? [])
              assert.ok(formula.includes(symbol), `${lang} formula ${formula} keeps ${symbol}`);
          }
        }
        await page.click('[data-testid="glossary-next"]');
        assert.equal(
          await page.getAttribute('[data-testid="glossary-card"]', "data-slug"),
          lib.terms[3].slug,
        );
        await page.click('[data-testid="glossary-prev"]');
        await page.click('[data-testid="glossary-prev"]');
        assert.equal(
          await page.getAttribute('[data-testid="glossary-card"]', "data-slug"),
          lib.terms[1].slug,
        );
        await page.fill('[data-testid="glossary-search"]', "zzzz-no-term");
        await page.waitForSelector('[data-testid="glossary-no-match"]');
        await page.fill('[data-testid="glossary-search"]', "");
        await clean('[data-testid="glossary-page"]', lang);
        await screenshot(page, `glossary-${lang}`, { fullPage: true });

        // Daily risk budget: loads on its own, and again on each accepted edit.
        sent.clear();
        await open("/analysis/risk/daily-risk");
        await page.waitForSelector('[data-testid="daily-risk-kpis"]', { timeout: 60_000 });
        const risk = await answerOf("kovra_retail_daily_risk_budget", (a) =>
          assert.equal(a.dailyLossLimitPct, 3),
        );
        assert.equal(risk.available, true);
        const rk = (id) => kpi('[data-testid="daily-risk-kpis"]', id);
        assert.deepEqual(
          (await rk("breach_days")).match(/\d+/g).map(Number),
          [risk.stats.breach_days, risk.stats.trading_days],
        );
        assert.equal(numberIn(await rk("consecutive")), risk.stats.consecutive_breach_max);
        moneyShown(await rk("worst"), risk.stats.worst_day.pnl, "worst day");
        const days = risk.daily_pnl.slice(-30);
        const trs = page.locator('[data-testid="daily-risk-table"] tbody tr');
        assert.equal(await trs.count(), days.length);
        for (const [i, d] of days.entries()) {
          const r = trs.nth(i);
          assert.equal(await r.getAttribute("data-day"), d.date);
          const status = d.breached ? "breach" : d.pnl < 0 ? "loss" : "profit";
          assert.equal(await r.getAttribute("data-status"), status);
          moneyShown(await r.locator("td").nth(2).textContent(), d.pnl, `${d.date} P&L`);
        }
        assert.equal(
          (await page.locator('[data-testid="daily-risk-warning"]').count()) > 0,
          risk.stats.breach_rate > 0.1,
        );
        await clean('[data-testid="daily-risk-page"]', lang);
        await screenshot(page, `daily-risk-${lang}`, { fullPage: true });

        if (lang === "zh") {
          await page.fill('[data-testid="daily-risk-limit"]', "1.5");
          const strict = await answerOf("kovra_retail_daily_risk_budget", (a) =>
            assert.equal(a.dailyLossLimitPct, 1.5),
          );
          await eventually(page, async () =>
            assert.deepEqual(
              (await rk("breach_days")).match(/\d+/g).map(Number),
              [strict.stats.breach_days, strict.stats.trading_days],
            ),
          );
          const before = calls.get("kovra_retail_daily_risk_budget");
          await page.fill('[data-testid="daily-risk-limit"]', "0");
          await page.waitForSelector('[data-testid="daily-risk-problem"]');
          await page.waitForTimeout(300);
          assert.equal(calls.get("kovra_retail_daily_risk_budget"), before);
          await screenshot(page, "daily-risk-bad-input", { fullPage: true });
        }

        // Compounding projection: the third tab of the position suite, without a seed.
        sent.clear();
        await open("/analysis/simulate/position-suite#compounding");
        await page.waitForSelector('[data-testid="compounding-kpis"]', { timeout: 120_000 });
        const proj = await answerOf("kovra_retail_compounding_projection", (a) => {
          assert.equal("seed" in a, false);
          assert.equal(a.horizonMonths, 12);
          assert.equal(a.nSimulations, 1000);
        });
        assert.equal(proj.available, true, JSON.stringify(proj).slice(0, 200));
        const pk = (id) => kpi('[data-testid="compounding-kpis"]', id);
        moneyShown(await pk("expected"), proj.stats.expected_balance, "mean");
        moneyShown(await pk("median"), proj.stats.p50, "median");
        moneyShown(await pk("pessimistic"), proj.stats.p5, "P5");
        moneyShown(await pk("optimistic"), proj.stats.p95, "P95");
        assert.equal(
          await text('[data-testid="compounding-tiles"] [data-tile="double"] [data-value]'),
          `${(proj.stats.double_probability * 100).toFixed(1)}%`,
        );
        assert.equal(
          await text('[data-testid="compounding-tiles"] [data-tile="ruin"] [data-value]'),
          `${(proj.stats.ruin_probability * 100).toFixed(1)}%`,
        );
        assert.equal(await page.locator('[data-testid="compounding-chart"] polyline').count(), 3);
        await clean('[data-testid="compounding-page"]', lang);
        await screenshot(page, `compounding-${lang}`, { fullPage: true });

        if (lang === "zh") {
          const before = calls.get("kovra_retail_compounding_projection");
          await page.fill('[data-testid="compounding-horizon"]', "2.5");
          await page.click('[data-testid="compounding-recalculate"]');
          await page.waitForSelector('[data-testid="compounding-problem"]');
          await page.waitForTimeout(300);
          assert.equal(calls.get("kovra_retail_compounding_projection"), before);
        }

        // Equity milestones toward twice the initial capital.
        sent.clear();
        await open("/analysis/review/milestones");
        await page.waitForSelector('[data-testid="milestones-progress"]', { timeout: 60_000 });
        const ms = await answerOf("kovra_retail_equity_milestones", (a) =>
          assert.equal(a.period, "month"),
        );
        assert.equal(ms.available, true);
        moneyShown(await text('[data-testid="milestones-current"]'), ms.current_equity, "now");
        moneyShown(await text('[data-testid="milestones-goal"]'), ms.goal_amount, "goal");
        const pct = Math.min(1, Math.max(0, ms.progress_pct)) * 100;
        assert.equal(await text('[data-testid="milestones-pct"]'), `${pct.toFixed(1)}%`);
        const mk = (id) => kpi('[data-testid="milestones-kpis"]', id);
        moneyShown(await mk("window_pnl"), ms.pace.pnl_in_window, "window P&L");
        moneyShown(await mk("daily_pnl"), ms.pace.pnl_per_day, "per day");
        if (ms.eta?.achievable && !ms.eta.already_reached)
          assert.equal(await mk("eta"), ms.eta.estimated_date ?? "—");
        const rows = page.locator('[data-testid="milestones-list"] [data-milestone]');
        assert.equal(await rows.count(), ms.milestones.length);
        for (const [i, m] of ms.milestones.entries()) {
          moneyShown(await rows.nth(i).locator("[data-amount]").textContent(), m.amount, "step");
          assert.equal(await rows.nth(i).getAttribute("data-reached"), String(m.reached));
        }
        await clean('[data-testid="milestones-page"]', lang);
        await screenshot(page, `milestones-${lang}`, { fullPage: true });
      }
    });
  },
);

// The strategy health check and the degradation warning in headless chromium against the real
// `kovra --headless`, on a real MT4 statement whose trades carry magic numbers: each tab shows
// the engine's own figures in each language, English pages hold no Chinese, the window fields
// keep their bounds and a recalculation sends what was typed, with no console error and no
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
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture("mt4_html", "startrader-gbk-magic-comment-rows.htm");
const languages = ["zh", "en", "zh-TW"];
const CJK = /[\u3400-\u9fff]/;

// A whole-unit amount: the shown number is the engine's, rounded to the unit.
const moneyShown = (text, v, what) => {
  if (!Number.isFinite(v)) assert.equal(text, "—", what);
  else assert.ok(Math.abs(numberIn(text) - v) <= 0.5 + 1e-9, `${what}: ${text} for ${v}`);
};
const pctShown = (text, v, what) => {
  if (!Number.isFinite(v)) assert.equal(text, "—", what);
  else assert.equal(numberIn(text), fixed(v * 100, 1), `${what}: ${text} for ${v}`);
};
const twoShown = (text, v, what) => {
  if (!Number.isFinite(v)) assert.equal(text, "—", what);
  else assert.equal(numberIn(text), fixed(v, 2), `${what}: ${text} for ${v}`);
};

// A degradation signal's move from baseline to recent as its card prints it: points of win rate,
// a share of the baseline for the relative figures, trades of the loss streak; null for "—".
// A move that rounds to nothing prints as 0, not -0.
function signalMove(s) {
  if (!Number.isFinite(s.baseline) || !Number.isFinite(s.recent)) return null;
  const d = s.recent - s.baseline;
  if (s.key === "win_rate") return fixed(d * 100, 1) || 0;
  if (["frequency", "profit_factor", "expectancy", "drawdown"].includes(s.key))
    return Math.abs(s.baseline) < 1e-9 ? null : fixed((d / Math.abs(s.baseline)) * 100, 1) || 0;
  if (s.key === "loss_streak") return Number(d.toFixed(0)) || 0;
  return fixed(s.change, 2) || 0;
}

test(
  "strategy health check and degradation warning show the engine's figures of a real report",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const sent = new Map();
      page.on("request", (r) => {
        const m = /\/ipc\/(\w+)$/.exec(r.url());
        if (m && r.method() === "POST") sent.set(m[1], r.postDataJSON() ?? {});
      });
      const text = (selector) => page.textContent(selector, { timeout: 60_000 });
      const tile = (scope, id) => text(`${scope} [data-tile="${id}"] [data-value]`);

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(imported.trade_count > 100, "the statement imported its trades");
      const accountId = imported.account_id;

      for (const lang of languages) {
        await page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [accountId, lang],
        );

        // Health check: the five cards against the engine's summary.
        await openRoute(page, app.url, "/analysis/strategy/meta-suite#meta");
        await page.waitForSelector('[data-testid="meta-result"]', { timeout: 60_000 });
        const summary = await ipc("kovra_strategy_meta_summary", { accountId });
        const pbo = summary.pbo;
        if (pbo.available) {
          const f = pbo.temporal_decay_fraction ?? pbo.pbo_estimate;
          assert.equal(
            await text('[data-testid="meta-decay-headline"]'),
            `${(f * 100).toFixed(0)}%`,
          );
          twoShown(await tile('[data-testid="meta-pbo"]', "first_half"), pbo.first_half_avg_score, "first half");
          twoShown(await tile('[data-testid="meta-pbo"]', "diff"), pbo.score_decay, "decay");
          assert.equal(numberIn(await tile('[data-testid="meta-pbo"]', "segments")), pbo.segments.length);
        }
        const life = summary.lifespan;
        if (life.available) {
          twoShown(await tile('[data-testid="meta-lifespan"]', "current"), life.current_rolling_sharpe, "rolling");
          const trend = await tile('[data-testid="meta-lifespan"]', "daily_trend");
          assert.equal(numberIn(trend), fixed(life.trend_slope_per_day * 1000), `trend ${trend}`);
          assert.equal(
            await page.locator('[data-testid="meta-history"] > div').count(),
            life.rolling_history.length,
          );
        }
        const conflicts = summary.ea_conflicts;
        if (conflicts.available) {
          assert.equal(numberIn(await tile('[data-testid="meta-ea_conflicts"]', "ea_count")), conflicts.n_magics);
          assert.equal(numberIn(await tile('[data-testid="meta-ea_conflicts"]', "found")), conflicts.n_conflicts);
        }
        const fp = summary.fingerprint_by_magic;
        if (fp.available) {
          assert.equal(await page.locator('[data-testid="meta-matrix"] tbody tr').count(), fp.keys.length);
          const cells = page.locator('[data-testid="meta-matrix"] tbody tr').first().locator("td");
          for (const [j, v] of fp.similarity_matrix[0].entries())
            twoShown(await cells.nth(j).textContent(), v, `similarity 0,${j}`);
          assert.equal(await page.locator('[data-testid="meta-groups"] > div').count(), fp.groups.length);
        }
        for (const part of ["pbo", "lifespan", "rule_inference", "ea_conflicts", "fingerprint_by_magic"])
          assert.equal(
            await page.locator(`[data-testid="meta-${part}"] [data-testid="meta-insufficient"]`).count(),
            summary[part].available ? 0 : 1,
            `${lang}: ${part} shows its lack of data exactly when the engine has none`,
          );
        const metaText = await text('[data-testid="strategy-meta-page"]');
        if (lang === "en") assert.ok(!CJK.test(metaText), `English health check: ${metaText.match(CJK)}`);
        await screenshot(page, `strategy-meta-${lang}`, { fullPage: true });

        // Degradation warning, through the suite's tab.
        await page.click('[data-suite="meta-suite"] [data-tab="degradation"]');
        await page.waitForSelector('[data-testid="deg-result"]', { timeout: 60_000 });
        const args = sent.get("kovra_strategy_meta_degradation_warning");
        assert.equal(args.windowTrades, 30);
        assert.equal(args.recentWindows, 3);
        const w = await ipc("kovra_strategy_meta_degradation_warning", args);
        assert.equal(w.available, true, JSON.stringify(w).slice(0, 200));
        assert.equal(await text('[data-testid="deg-score-value"]'), String(Math.round(w.score)));
        const mini = '[data-testid="deg-mini"]';
        assert.equal(numberIn(await tile(mini, "total")), w.trade_count);
        assert.equal(numberIn(await tile(mini, "recent_sample")), w.recent_trade_count);
        assert.equal(numberIn(await tile(mini, "window")), w.window_trades);
        for (const [id, rec] of [["baseline", w.baseline], ["recent", w.recent]]) {
          const scope = `[data-testid="deg-tiles-${id}"]`;
          moneyShown(await tile(scope, "net"), rec.net_profit, `${id} net`);
          moneyShown(await tile(scope, "expectancy"), rec.expectancy, `${id} expectancy`);
          pctShown(await tile(scope, "win_rate"), rec.win_rate, `${id} win rate`);
          twoShown(await tile(scope, "pf"), rec.profit_factor, `${id} pf`);
          pctShown(await tile(scope, "max_dd"), rec.max_drawdown_pct, `${id} drawdown`);
        }
        const cards = page.locator('[data-testid="deg-signals"] [data-signal]');
        assert.equal(await cards.count(), w.signals.length);
        for (const [i, s] of w.signals.entries()) {
          const card = cards.nth(i);
          assert.equal(await card.getAttribute("data-signal"), s.key);
          assert.equal(await card.getAttribute("data-status"), s.status);
          const change = await card.locator('[data-tile="change"] [data-value]').textContent();
          const move = signalMove(s);
          if (move === null) assert.equal(change.trim(), "—", `${s.key} change ${change}`);
          else assert.equal(numberIn(change), move, `${s.key} change ${change}`);
        }
        assert.equal(
          await page.locator('[data-testid="deg-windows-table"] tbody tr').count(),
          w.rolling_windows.length,
        );
        const affected = page.locator('[data-testid="deg-affected-table"] tbody tr');
        assert.equal(await affected.count(), w.affected_trades.length);
        if (w.affected_trades.length > 0)
          moneyShown(
            await affected.first().locator("td").nth(4).textContent(),
            w.affected_trades[0].profit_net,
            "dragging trade",
          );
        const degText = await text('[data-testid="strategy-degradation-page"]');
        if (lang === "en") assert.ok(!CJK.test(degText), `English warning: ${degText.match(CJK)}`);
        await screenshot(page, `strategy-degradation-${lang}`, { fullPage: true });
      }

      // The window fields keep their bounds; a recalculation sends the clamped values.
      const field = page.locator('[data-testid="deg-window"]');
      await field.fill("5");
      await field.blur();
      assert.equal(await field.inputValue(), "10");
      await field.fill("250");
      await field.blur();
      assert.equal(await field.inputValue(), "200");
      await field.fill("40");
      await page.locator('[data-testid="deg-recent"]').fill("4");
      await page.click('[data-testid="deg-recalculate"]');
      await page.waitForFunction(
        () => document.querySelector('[data-tile="window"] [data-value]')?.textContent === "40",
        null,
        { timeout: 60_000 },
      );
      const again = sent.get("kovra_strategy_meta_degradation_warning");
      assert.equal(again.windowTrades, 40);
      assert.equal(again.recentWindows, 4);
      const w40 = await ipc("kovra_strategy_meta_degradation_warning", again);
      assert.equal(await text('[data-testid="deg-score-value"]'), String(Math.round(w40.score)));
      await screenshot(page, "strategy-degradation-window-40", { fullPage: true });
    });
  },
);

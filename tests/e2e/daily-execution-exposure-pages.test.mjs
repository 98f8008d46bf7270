// The daily execution and exposure pages in headless chromium against the real `kovra --headless`,
// on a workspace holding a real MT4 statement and two economic events recorded next to its
// trades: each of the eight tabs shows the engine's own answer to the page's own request in zh,
// en and zh-TW, its controls send their values, and nothing raises a console error or a
// security-policy violation.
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
  commandRecorder,
  eventually as eventuallyOn,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");

// Money as the daily pages print it: whole units, signed; "—" only without an engine figure. A
// figure that rounds to zero is written without a sign, so it reads as 0, never as -0.
const money = (text, v, what) => {
  if (!Number.isFinite(v)) assert.equal(text.trim(), "—", what);
  else assert.equal(numberIn(text), fixed(v, 0) + 0, `${what}: ${text} for ${v}`);
};
const pct = (text, v, what) =>
  assert.equal(numberIn(text), fixed(v, 1), `${what}: ${text} for ${v}`);

const han = /[\u4e00-\u9fff]/;

test(
  "daily execution and exposure pages show the engine's answers in each language",
  { skip: notBuilt, timeout: 900_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const { sent, answerOf } = commandRecorder(page, app.url);
      const eventually = (check, tries = 120) => eventuallyOn(page, check, tries);
      const text = (selector) => page.textContent(selector, { timeout: 60_000 });
      const kpi = (scope, id) => text(`${scope} [data-kpi="${id}"] .kv-kpi__value`);
      const rows = (selector) => page.locator(`${selector} tbody tr`);
      const cells = (selector, i) => rows(selector).nth(i).locator("td");

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      const accountId = imported.account_id;
      assert.ok(imported.trade_count > 0);

      // Two events at release times next to real trade opens, so the event windows hold trades.
      const { trades } = await ipc("kovra_daily_replay_timeline", { accountId });
      const minute = (s) => String(s).replace("T", " ").slice(0, 16);
      const opens = trades.map((tr) => minute(tr.open_time));
      await ipc("kovra_calendar_add_event", {
        date: opens[1],
        event: "Non-farm payrolls",
        impact: "high",
        currency: "USD",
      });
      await ipc("kovra_calendar_add_event", {
        date: opens[Math.floor(opens.length / 2)],
        event: "CPI <b>m/m</b>",
        impact: "medium",
      });

      for (const lang of ["zh", "en", "zh-TW"]) {
        await page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [accountId, lang],
        );
        const open = async (path, body) => {
          sent.clear();
          await openRoute(page, app.url, path);
          await page.waitForSelector(`[data-testid="${body}"]`, { timeout: 60_000 });
        };
        // Each page's verdict and its labels are in the page's language, never the engine's.
        const shot = async (name) => {
          const verdict = (
            await page.locator('[data-testid="daily-verdict"]').allInnerTexts()
          ).join(" ");
          if (lang === "en")
            assert.doesNotMatch(verdict, han, `${name} verdict in English: ${verdict}`);
          else if (verdict) {
            assert.match(verdict, han, `${lang} ${name} verdict in Chinese: ${verdict}`);
            assert.doesNotMatch(verdict, /\b[a-z]{4,}\b/, `${lang} ${name}: no English words`);
          }
          await screenshot(page, `daily-${name}-${lang}`, { fullPage: true });
        };

        // Holding time.
        await open("/analysis/daily/execution#holding", "holding-body");
        const hold = await answerOf("kovra_daily_holding_time_split", (a) => {
          assert.equal(a.accountId, accountId);
          assert.equal("scatterLimit" in a, false);
        });
        for (const side of ["winners", "losers"]) {
          const card = `[data-testid="holding-${side}"]`;
          assert.equal(numberIn(await text(`${card} .text-text-muted`)), hold[side].count);
          money(
            await text(`${card} [data-row="avg_pnl"] dd`),
            hold[side].avg_pnl,
            `${lang} ${side}`,
          );
        }
        assert.equal(
          await text('[data-testid="holding-ratio"] .kv-kpi__value'),
          hold.ratio_loser_to_winner.toFixed(2),
        );
        assert.equal(
          await page.locator('[data-testid="holding-scatter"] circle').count(),
          hold.scatter.length,
        );
        await shot("holding");

        // Exit reasons: one row per category in the engine's order.
        await open("/analysis/daily/execution#exit", "exit-body");
        const exit = await answerOf("kovra_daily_exit_reason_breakdown");
        assert.equal(await rows('[data-testid="exit-table"]').count(), exit.categories.length);
        for (const [i, c] of exit.categories.entries()) {
          const row = cells('[data-testid="exit-table"]', i);
          assert.equal(
            await rows('[data-testid="exit-table"]').nth(i).getAttribute("data-key"),
            c.key,
          );
          assert.equal(numberIn(await row.nth(1).textContent()), c.count);
          pct(await row.nth(2).textContent(), c.pct, `${lang} share ${c.key}`);
          if (c.count > 0) money(await row.nth(5).textContent(), c.total_pnl, `${lang} ${c.key}`);
          else assert.equal((await row.nth(5).textContent()).trim(), "—");
        }
        const methods = await rows('[data-testid="exit-table"]').allInnerTexts();
        if (lang === "en")
          assert.match(methods.join(" "), /Manual close|Take profit|Stop loss|Unknown/);
        else assert.doesNotMatch(methods.join(" "), /Manual|Take profit|Stop loss|Unknown/);
        await shot("exit");

        // Entry position.
        await open("/analysis/daily/execution#entry", "entry-body");
        const entry = await answerOf("kovra_daily_entry_price_percentile");
        pct(await kpi('[data-testid="entry-kpis"]', "long"), entry.long_bias_high_pct, "long");
        pct(await kpi('[data-testid="entry-kpis"]', "short"), entry.short_bias_low_pct, "short");
        const bins = page.locator('[data-testid="entry-bins"] [data-bin]');
        assert.equal(await bins.count(), entry.bins.length);
        for (const [i, b] of entry.bins.entries()) {
          if (b.count === 0) continue;
          assert.equal(
            numberIn(await bins.nth(i).locator('[data-cell="count"]').textContent()),
            b.count,
          );
          money(
            await bins.nth(i).locator('[data-cell="avg"]').textContent(),
            b.avg_pnl,
            `bin ${i}`,
          );
        }
        await shot("entry");

        // Lots.
        await open("/analysis/daily/execution#lot", "lot-body");
        const lot = await answerOf("kovra_daily_lot_pnl_scatter");
        money(await kpi('[data-testid="lot-kpis"]', "heavy"), lot.heavy_stats.avg_pnl, "heavy");
        money(await kpi('[data-testid="lot-kpis"]', "light"), lot.light_stats.avg_pnl, "light");
        if (lot.regression)
          assert.ok(
            (await text('[data-testid="lot-regression"]')).includes(lot.regression.slope.toFixed(2)),
          );
        else assert.equal(await page.locator('[data-testid="lot-regression"]').count(), 0);
        assert.equal(await rows('[data-testid="lot-buckets"]').count(), lot.buckets.length);
        for (const [i, b] of lot.buckets.entries())
          if (b.count > 0)
            money(
              await cells('[data-testid="lot-buckets"]', i).nth(4).textContent(),
              b.total_pnl,
              b.label,
            );
        await shot("lot");

        // Overnight and weekend.
        await open("/analysis/daily/exposure#overnight", "overnight-body");
        const night = await answerOf("kovra_daily_overnight_weekend");
        for (const span of ["intraday", "overnight", "weekend"]) {
          const box = `[data-testid="overnight-${span}"]`;
          if (!night[span].count) continue;
          pct(await text(`${box} .kv-kpi__value`), night[span].win_rate, `${span} win rate`);
          money(await text(`${box} [data-row="total_pnl"] dd`), night[span].total_pnl, span);
          money(await text(`${box} [data-row="total_swap"] dd`), night[span].total_swap, span);
        }
        for (const [id, list] of [
          ["overnight-worst", night.samples_overnight_worst],
          ["weekend-worst", night.samples_weekend_worst],
        ]) {
          const shown = page.locator(`[data-testid="overnight-${id}"] tr`);
          assert.equal(await shown.count(), list.length);
          for (const [i, s] of list.entries()) {
            assert.equal(await shown.nth(i).getAttribute("data-trade"), String(s.trade_id));
            money(await shown.nth(i).locator('[data-cell="pnl"]').textContent(), s.pnl, id);
            assert.equal(
              await shown.nth(i).locator('[data-cell="swap"]').count(),
              s.swap !== 0 ? 1 : 0,
            );
          }
        }
        await shot("overnight");

        // Holidays.
        await open("/analysis/daily/exposure#holiday", "holiday-body");
        const hol = await answerOf("kovra_daily_holiday_performance");
        assert.equal(
          await rows('[data-testid="holiday-table"]').count(),
          hol.holidays_detail.length,
        );
        for (const [i, h] of hol.holidays_detail.entries()) {
          const row = cells('[data-testid="holiday-table"]', i);
          assert.equal(await row.nth(0).textContent(), h.date);
          assert.equal(numberIn(await row.nth(3).textContent()), h.trades);
          money(await row.nth(6).textContent(), h.total_pnl, h.date);
        }
        pct(
          await text('[data-testid="holiday-baseline"] .kv-kpi__value'),
          hol.non_holiday_baseline.win_rate,
          "baseline",
        );
        await shot("holiday");

        // Margin: the basis leverage first, then the 1:200 chip.
        await open("/analysis/daily/exposure#margin", "margin-body");
        const margin = await answerOf("kovra_daily_margin_timeline", (a) => {
          assert.equal(a.leverage, 100);
          assert.equal(typeof a.initialBalance, "number");
          assert.equal("contractSize" in a, false);
        });
        pct(await kpi('[data-testid="margin-kpis"]', "avg"), margin.avg_margin_pct, "avg margin");
        pct(
          await kpi('[data-testid="margin-kpis"]', "peak"),
          margin.peak.margin_pct,
          "peak margin",
        );
        assert.equal(
          numberIn(await kpi('[data-testid="margin-kpis"]', "high_risk")),
          margin.high_risk_count,
        );
        assert.equal(
          Number(await page.getAttribute('[data-testid="margin-chart"]', "data-top")),
          Math.min(150, Math.max(100, ...margin.timeline.map((s) => s.margin_pct))),
        );
        await shot("margin");
        await page.click('[data-testid="margin-leverage"] [data-value="200"]');
        const margin200 = await answerOf("kovra_daily_margin_timeline", (a) =>
          assert.equal(a.leverage, 200),
        );
        await eventually(async () =>
          pct(await kpi('[data-testid="margin-kpis"]', "avg"), margin200.avg_margin_pct, "1:200"),
        );
        assert.ok((await text('[data-testid="margin-config"]')).includes("1:200"));

        // Economic events: the default window, then 15 minutes.
        await open("/analysis/daily/exposure#event", "event-body");
        const ev = await answerOf("kovra_daily_economic_event_impact", (a) =>
          assert.equal(a.windowMinutes, 60),
        );
        assert.equal(ev.available, true, JSON.stringify(ev).slice(0, 300));
        assert.equal(await rows('[data-testid="event-table"]').count(), ev.windows.length);
        assert.ok(ev.windows.length > 0);
        for (const [i, w] of ev.windows.entries()) {
          const row = cells('[data-testid="event-table"]', i);
          // Engine text is shown as text, never as markup.
          assert.ok((await row.nth(0).textContent()).includes(w.event_name));
          const side = (p) => (p.trades > 0 ? String(p.trades) : "—");
          assert.equal((await row.nth(2).textContent()).split(" / ")[0], side(w.before));
          assert.equal((await row.nth(3).textContent()).split(" / ")[0], side(w.after));
        }
        for (const level of ["high", "medium", "low"]) {
          const m = ev.by_importance[level];
          const shown = await kpi('[data-testid="event-kpis"]', level);
          if (m.trades > 0) pct(shown, m.win_rate, level);
          else assert.equal(shown.trim(), "—");
        }
        await shot("event");
        await page.click('[data-testid="event-window"] [data-value="15"]');
        await answerOf("kovra_daily_economic_event_impact", (a) =>
          assert.equal(a.windowMinutes, 15),
        );
        await page.waitForSelector('[data-testid="event-body"]', { timeout: 60_000 });
        assert.deepEqual(await cspViolations(page), []);
      }
    });
  },
);

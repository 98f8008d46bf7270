// The stress scenarios page and the four daily behaviour pages (cooling period, two-way losses,
// streaks, history replay) in headless chromium against the real `kovra --headless`, on a
// workspace holding a real MT4 statement: each page shows the engine's own figures in each
// language, the stress page re-simulates only on request and keeps its fields on a bad input, the
// replay plays and rewinds, and nothing raises a console error or a security-policy violation.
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

const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");
const languages = ["zh", "en", "zh-TW"];
const CJK = /[\u3400-\u9fff\uf900-\ufaff]/;

// Money as the pages print it: the number with the given decimals, "—" only without a value.
const money = (text, v, digits, what) => {
  if (typeof v !== "number" || !Number.isFinite(v))
    assert.equal(text.trim(), "—", what);
  else
    assert.equal(numberIn(text), fixed(v, digits), `${what}: ${text} for ${v}`);
};

test(
  "stress scenarios and daily behaviour pages show the engine's figures of a real report",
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
      const text = (selector) =>
        page.textContent(selector, { timeout: 60_000 });
      const kpi = (id) => text(`[data-kpi="${id}"] .kv-kpi__value`);

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(imported.trade_count > 0, "the report imported trades");
      const accountId = imported.account_id;

      for (const lang of languages) {
        await page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [accountId, lang],
        );
        const english = async (selector) => {
          if (lang !== "en") return;
          const shown = await page.innerText(selector);
          const chinese = shown.split("\n").filter((l) => CJK.test(l));
          assert.deepEqual(
            chinese,
            [],
            `${selector} in English shows no Chinese`,
          );
        };

        // Stress scenarios: every card against the engine's summary for the same arguments.
        sent.clear();
        await openRoute(page, app.url, "/analysis/risk/stress-suite#scenario");
        await page.waitForSelector('[data-testid="stress-result"]', {
          timeout: 120_000,
        });
        const args = sentArgs("kovra_stress_scenarios_summary");
        assert.equal(args.accountId, accountId);
        const s = await ipc("kovra_stress_scenarios_summary", args);
        const tiles = page.locator(
          '[data-testid="stress-scenario-tiles"] [data-scenario]',
        );
        assert.equal(
          await tiles.count(),
          s.black_swans.scenarios.length,
          `${lang}: one tile each`,
        );
        for (const [i, row] of s.black_swans.scenarios.entries()) {
          assert.equal(
            await tiles.nth(i).getAttribute("data-scenario"),
            row.key,
          );
          const values = tiles.nth(i).locator("[data-value]");
          money(
            await values.nth(2).textContent(),
            row.estimated_loss_usd,
            0,
            `${lang}: ${row.key}`,
          );
        }
        const m = s.margin_call_forecast;
        money(
          await text('[data-testid="stress-margin-equity"]'),
          m.equity_after_3sigma_day,
          0,
          "equity",
        );
        assert.equal(
          await page.getAttribute(
            '[data-testid="stress-margin-badge"]',
            "data-risk-style",
          ),
          { low: "good", medium: "amber", high: "red" }[m.risk_level],
        );
        const l = s.liquidity_drought;
        money(
          await text('[data-testid="stress-liquidity-original"]'),
          l.original_total_pnl,
          2,
          "original",
        );
        money(
          await text('[data-testid="stress-liquidity-simulated"]'),
          l.simulated_total_pnl,
          2,
          "after",
        );
        const c = s.correlation_breakdown;
        money(
          await text('[data-testid="stress-corr-total"]'),
          c.total_simulated_loss_usd,
          0,
          "corr",
        );
        const symbols = page.locator(
          '[data-testid="stress-corr-symbols"] [data-symbol]',
        );
        assert.equal(await symbols.count(), Math.min(10, c.by_symbol.length));
        money(
          await symbols.nth(0).locator("[data-value]").textContent(),
          c.by_symbol[0].crisis_loss,
          1,
          "first symbol",
        );
        await english('[data-testid="stress-scenarios-page"]');
        await screenshot(page, `stress-scenarios-${lang}`, { fullPage: true });

        if (lang === "en") {
          // Editing marks the page changed without a call; a bad value keeps the last one; only
          // Re-simulate sends the edited leverage.
          sent.clear();
          await page.fill('[data-testid="stress-leverage"]', "200");
          await page.waitForSelector('[data-testid="stress-dirty"]');
          await page.fill('[data-testid="stress-initial"]', "");
          await page.waitForTimeout(300);
          assert.equal(
            sent.has("kovra_stress_scenarios_summary"),
            false,
            "no call before re-run",
          );
          await page.click('[data-testid="stress-resimulate"]');
          await page.waitForSelector('[data-testid="stress-dirty"]', {
            state: "detached",
          });
          await page.waitForSelector('[data-testid="stress-result"]', {
            timeout: 120_000,
          });
          const again = sentArgs("kovra_stress_scenarios_summary");
          assert.equal(again.leverage, 200);
          assert.equal(
            again.initialBalance,
            args.initialBalance,
            "the bad balance was not taken",
          );
          const s2 = await ipc("kovra_stress_scenarios_summary", again);
          money(
            await text('[data-testid="stress-margin-equity"]'),
            s2.margin_call_forecast.equity_after_3sigma_day,
            0,
            "equity after re-run",
          );
        }

        // Cooling period.
        await openRoute(page, app.url, "/analysis/daily/behavior#cooling");
        await page.waitForSelector('[data-testid="cooling-result"]', {
          timeout: 120_000,
        });
        const cool = await ipc("kovra_daily_cooling_period", { accountId });
        const edge = await kpi("edge_loss");
        if (cool.edge_loss_pct === null) assert.equal(edge, "—");
        else {
          assert.equal(
            numberIn(edge.replace("−", "")),
            fixed(Math.abs(cool.edge_loss_pct), 1),
          );
          // Signed as its hint's difference: calm-period win rate less the revenge-trade one.
          assert.equal(
            edge.startsWith("−"),
            Number(cool.edge_loss_pct.toFixed(1)) < 0,
            edge,
          );
        }
        assert.equal(
          numberIn(await kpi("after_loss")),
          fixed(cool.after_loss_5min.win_rate, 1),
        );
        const buckets = page.locator(
          '[data-testid="cooling-buckets"] tbody tr',
        );
        assert.equal(await buckets.count(), cool.buckets.length);
        for (const [i, b] of cool.buckets.entries())
          assert.equal(
            numberIn(await buckets.nth(i).locator("td").nth(1).textContent()),
            b.count,
          );
        await english('[data-testid="cooling-period-page"]');
        await screenshot(page, `cooling-period-${lang}`, { fullPage: true });

        // Two-way losses.
        await page.click('button[data-tab="whipsaw"]');
        await page.waitForSelector('[data-testid="whipsaw-result"]', {
          timeout: 120_000,
        });
        const whip = await ipc(
          "kovra_daily_whipsaw_detect",
          sentArgs("kovra_daily_whipsaw_detect"),
        );
        assert.equal(
          sentArgs("kovra_daily_whipsaw_detect").gapThresholdMinutes,
          60,
        );
        assert.equal(numberIn(await kpi("events")), whip.n_events);
        money(await kpi("total"), whip.total_combined_pnl, 0, "whipsaw total");
        const events = page.locator(
          '[data-testid="whipsaw-events"] tbody tr[data-event]',
        );
        assert.equal(await events.count(), whip.events.length);
        if (whip.events.length)
          money(
            await events.nth(0).locator("td").nth(6).textContent(),
            whip.events[0].combined_pnl,
            0,
            "first event",
          );
        await english('[data-testid="whipsaw-detect-page"]');
        await screenshot(page, `whipsaw-detect-${lang}`, { fullPage: true });

        // Streaks.
        await page.click('button[data-tab="streak"]');
        await page.waitForSelector('[data-testid="streak-result"]', {
          timeout: 120_000,
        });
        const streak = await ipc(
          "kovra_daily_streak_timeline",
          sentArgs("kovra_daily_streak_timeline"),
        );
        assert.equal(sentArgs("kovra_daily_streak_timeline").recentLimit, 200);
        assert.equal(numberIn(await kpi("max_win")), streak.max_win_streak);
        assert.equal(numberIn(await kpi("max_loss")), streak.max_loss_streak);
        assert.equal(
          await page.locator('[data-testid="streak-bars"] > div').count(),
          streak.timeline.length,
        );
        assert.equal(
          numberIn(await text('[data-testid="streak-total"]')),
          streak.total_trades,
        );
        await english('[data-testid="streak-timeline-page"]');
        await screenshot(page, `streak-timeline-${lang}`, { fullPage: true });

        // Replay: the first trade counts before play; play advances, reset rewinds.
        await page.click('button[data-tab="replay"]');
        await page.waitForSelector('[data-testid="replay-result"]', {
          timeout: 120_000,
        });
        const replayArgs = sentArgs("kovra_daily_replay_timeline");
        assert.equal(replayArgs.speed, 30);
        assert.equal(replayArgs.tradeLimit, 500);
        const replay = await ipc("kovra_daily_replay_timeline", replayArgs);
        assert.equal(numberIn(await kpi("replayed")), 1);
        money(
          await kpi("balance"),
          replay.trades[0].balance_after,
          0,
          "first balance",
        );
        await english('[data-testid="replay-timeline-page"]');
        await screenshot(page, `replay-timeline-${lang}`, { fullPage: true });
        if (lang === "en") {
          await page.click(
            '[data-testid="replay-speed"] button[data-value="300"]',
          );
          await page.waitForFunction(
            () =>
              document
                .querySelector(
                  '[data-testid="replay-speed"] button[data-value="300"]',
                )
                ?.getAttribute("aria-pressed") === "true",
          );
          await page.waitForSelector('[data-testid="replay-result"]', {
            timeout: 120_000,
          });
          await page.click('[data-testid="replay-play"]');
          await page.waitForFunction(
            () =>
              Number(
                document
                  .querySelector('[data-kpi="replayed"] .kv-kpi__value')
                  ?.textContent?.replace(/[^0-9]/g, ""),
              ) > 5,
          );
          await page.click('[data-testid="replay-play"]');
          assert.equal(
            await page.getAttribute(
              '[data-testid="replay-play"]',
              "data-playing",
            ),
            "false",
          );
          const at = numberIn(await kpi("replayed"));
          const shownBalance = numberIn(await kpi("balance"));
          assert.equal(
            shownBalance,
            fixed(replay.trades[at - 1].balance_after, 0),
          );
          await screenshot(page, "replay-timeline-playing", { fullPage: true });
          await page.click('[data-testid="replay-reset"]');
          assert.equal(numberIn(await kpi("replayed")), 1);
        }
      }
    });
  },
);

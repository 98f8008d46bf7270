// The daily report suite (summary, rolling trend, top/worst trades, monthly target) in headless
// chromium against the real `kovra --headless`, on a workspace holding a real MT4 statement and a
// real signal history whose dates are moved forward by whole weeks so that its last trades fall
// in the current month: each page shows the engine's own answer to the page's own request in
// zh, en and zh-TW, with no console error and no security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  commandRecorder,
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

const statement = realFixture(
  "mt4_html",
  "fyntura-open-trades-withdrawals.htm",
);
const history = realFixture("csv", "mql5-signal-891349-history-semicolon.csv");
const languages = ["zh", "en", "zh-TW"];
const WEEK_MS = 7 * 86400_000;

// The signal history with every time moved by the whole weeks that bring its last close into the
// last seven days (weekdays stay weekdays).
function recentCopy(dir) {
  const text = readFileSync(history, "latin1");
  const stamp = /(\d{4})\.(\d{2})\.(\d{2}) (\d{2}):(\d{2}):(\d{2})/g;
  const ms = (y, mo, d, h, mi, s) => Date.UTC(+y, +mo - 1, +d, +h, +mi, +s);
  let last = 0;
  for (const m of text.matchAll(stamp))
    last = Math.max(last, ms(...m.slice(1)));
  const shift = Math.floor((Date.now() - 3600_000 - last) / WEEK_MS) * WEEK_MS;
  const p2 = (n) => String(n).padStart(2, "0");
  const moved = text.replace(stamp, (...m) => {
    const d = new Date(ms(...m.slice(1, 7)) + shift);
    return `${d.getUTCFullYear()}.${p2(d.getUTCMonth() + 1)}.${p2(d.getUTCDate())} ${p2(d.getUTCHours())}:${p2(d.getUTCMinutes())}:${p2(d.getUTCSeconds())}`;
  });
  const file = join(dir, "891349.history.csv");
  writeFileSync(file, moved, "latin1");
  return file;
}

// Whole dollars as the pages print them ("-$0" reads as 0).
const money = (text, v, what) => {
  if (!Number.isFinite(v)) return assert.equal(text.trim(), "—", what);
  assert.equal(
    numberIn(text) + 0,
    fixed(v, 0) + 0,
    `${what}: ${text} for ${v}`,
  );
};
const pct = (text, v, what) => {
  if (!Number.isFinite(v)) return assert.match(text, /—/, what);
  assert.equal(numberIn(text), fixed(v, 1), `${what}: ${text} for ${v}`);
};
const han = /[\u4e00-\u9fff]/;
// The engine's words of a summary or verdict, which a Chinese page never shows.
const englishVerdict =
  /\b(trades?|net from|This week|Last \d+ days|winners made|win rate)\b/i;
// The engine's Simplified text as the page shows it: without the tone's marker.
const unmarked = (v) => v.replace(/^(\u26a0\ufe0f|\u2713) /, "");

test(
  "daily report pages show the engine's answers of real reports in each language",
  { skip: notBuilt, timeout: 900_000 },
  async () => {
    const dir = mkdtempSync(join(tmpdir(), "kovra-daily-"));
    try {
      await withKovraPage(
        async ({ app, page, ipc }) => {
          const { sent, answerOf } = commandRecorder(page, app.url);
          const until = (check) => eventually(page, check);
          const text = (sel) => page.textContent(sel, { timeout: 60_000 });
          const noChinese = async (sel, tag) => {
            const shown = await page.innerText(sel);
            assert.ok(
              !han.test(shown),
              `${tag}: no Chinese on the English page: ${shown.match(han)}`,
            );
          };

          await page.goto(app.url);
          await untilReady(page);
          const real = await ipc("kovra_import_file", { filePath: statement });
          const recent = await ipc("kovra_import_file", {
            filePath: recentCopy(dir),
          });
          assert.ok(real.trade_count > 0 && recent.trade_count > 0);

          const select = (id, lang) =>
            page.evaluate(
              ([a, l]) => {
                localStorage.setItem("kovra-active-account-id", a);
                localStorage.setItem("kovra.lang", l);
              },
              [id, lang],
            );

          for (const lang of languages) {
            const tag = lang;
            await select(recent.account_id, lang);

            // Summary: this week by default, then the last 30 days.
            sent.clear();
            await openRoute(page, app.url, "/analysis/daily/report#summary");
            const S = '[data-testid="daily-summary-page"]';
            await page.waitForSelector(
              `${S} [data-testid="daily-summary-kpis"]`,
              {
                timeout: 60_000,
              },
            );
            const week = await answerOf("kovra_daily_summary", (a) => {
              assert.equal(a.accountId, recent.account_id);
              assert.equal(a.period, "this_week");
              assert.equal(a.nDays ?? null, null);
              assert.ok(a.initialBalance > 0, "the basis balance is sent");
            });
            assert.equal(week.available, true);
            await until(async () =>
              money(
                await text(`${S} [data-kpi="net_pnl"] .kv-kpi__value`),
                week.kpi.net_pnl,
                `${tag} week net`,
              ),
            );
            await page.click(
              `${S} [data-testid="daily-summary-periods"] [data-value="custom"]`,
            );
            const month = await answerOf("kovra_daily_summary", (a) => {
              assert.equal(a.period, "custom");
              assert.equal(a.nDays, 30);
            });
            assert.ok(
              month.kpi.trades > 0,
              "the moved history has trades in the last 30 days",
            );
            await until(async () =>
              assert.equal(
                numberIn(await text(`${S} [data-kpi="trades"] .kv-kpi__value`)),
                month.kpi.trades,
              ),
            );
            money(
              await text(`${S} [data-kpi="net_pnl"] .kv-kpi__value`),
              month.kpi.net_pnl,
              `${tag} net`,
            );
            pct(
              await text(`${S} [data-kpi="win_rate"] .kv-kpi__value`),
              month.kpi.win_rate,
              `${tag} win rate`,
            );
            money(
              await text(`${S} [data-kpi="max_dd"] .kv-kpi__value`),
              month.kpi.max_drawdown,
              `${tag} dd`,
            );
            const headline = await text(
              `${S} [data-testid="daily-summary-headline"]`,
            );
            const trades = month.headline_code.params.count;
            assert.equal(month.headline_code.code, "daily.summary.headline");
            assert.ok(
              han.test(month.headline),
              "the engine writes its headline in Chinese",
            );
            if (lang === "en") {
              assert.match(
                headline,
                new RegExp(`net from ${trades} trades? \\(`),
                headline,
              );
              assert.match(
                await text(`${S} [data-testid="daily-summary-period"]`),
                /^Last 30 days/,
              );
            } else {
              assert.ok(
                han.test(headline),
                `${tag} headline in Chinese: ${headline}`,
              );
              assert.match(
                headline,
                new RegExp(`共 ${trades} [笔筆]`),
                headline,
              );
              const shown = await page.innerText(S);
              assert.doesNotMatch(
                shown,
                englishVerdict,
                `${tag}: no English verdict on the page`,
              );
            }
            money(
              await text(
                `${S} [data-testid="daily-summary-best-day"] [data-field="pnl"]`,
              ),
              month.best_day.pnl,
              `${tag} best day`,
            );
            assert.equal(
              await page
                .locator(`${S} [data-testid="daily-summary-worst-day"]`)
                .count(),
              month.worst_day.pnl < 0 ? 1 : 0,
            );
            assert.equal(
              await page
                .locator(`${S} [data-testid="daily-summary-highlights"] li`)
                .count(),
              month.highlights.length,
            );
            if (lang === "en") await noChinese(S, "summary");
            await screenshot(page, `daily-summary-${lang}`, { fullPage: true });

            // Rolling trend: one card per window, in the engine's order.
            sent.clear();
            await openRoute(page, app.url, "/analysis/daily/report#trend");
            const R = '[data-testid="daily-rolling-page"]';
            await page.waitForSelector(
              `${R} [data-testid="daily-rolling-window"]`,
              {
                timeout: 60_000,
              },
            );
            const trend = await answerOf("kovra_daily_rolling_trend");
            const cards = page.locator(
              `${R} [data-testid="daily-rolling-window"]`,
            );
            assert.equal(await cards.count(), trend.windows.length);
            for (const [i, w] of trend.windows.entries()) {
              const card = cards.nth(i);
              money(
                await card
                  .locator('[data-kpi="net_pnl"] .kv-kpi__value')
                  .textContent(),
                w.net_pnl,
                `${tag} ${w.window_days}d net`,
              );
              pct(
                await card
                  .locator('[data-kpi="win_rate"] .kv-kpi__value')
                  .textContent(),
                w.win_rate,
                `${tag} ${w.window_days}d rate`,
              );
              assert.equal(
                numberIn(
                  await card.locator('[data-field="count"]').textContent(),
                ),
                w.trades,
              );
              pct(
                await card.locator('[data-field="vs_prev"]').textContent(),
                w.trend_vs_prev_pct ?? NaN,
                `${tag} vs prev`,
              );
              assert.equal(
                await card.locator("polyline").count(),
                w.spark.length > 1 ? 1 : 0,
              );
            }
            if (lang === "en") await noChinese(R, "trend");
            await screenshot(page, `daily-trend-${lang}`, { fullPage: true });

            // Top and worst trades of the real statement: 10, then 5.
            await select(real.account_id, lang);
            sent.clear();
            await openRoute(page, app.url, "/analysis/daily/report#top-worst");
            const T = '[data-testid="daily-topworst-page"]';
            await page.waitForSelector(
              `${T} [data-testid="daily-topworst-winners"] tbody tr`,
              {
                timeout: 60_000,
              },
            );
            for (const n of [10, 5]) {
              if (n !== 10)
                await page.click(
                  `${T} [data-testid="daily-topworst-n"] [data-value="${n}"]`,
                );
              const tw = await answerOf("kovra_daily_top_worst_trades", (a) =>
                assert.equal(a.n, n),
              );
              for (const [board, list] of [
                ["winners", tw.top_winners],
                ["losers", tw.worst_losers],
              ]) {
                const rows = page.locator(
                  `${T} [data-testid="daily-topworst-${board}"] tbody tr`,
                );
                await until(async () =>
                  assert.equal(await rows.count(), Math.max(1, list.length)),
                );
                for (const [i, row] of list.entries()) {
                  const cells = rows.nth(i).locator("td");
                  assert.equal(await cells.nth(0).textContent(), row.symbol);
                  assert.equal(
                    numberIn(await cells.nth(2).textContent()),
                    fixed(row.lots, 2),
                  );
                  money(
                    await cells.nth(4).textContent(),
                    row.pnl,
                    `${tag} ${board} ${i}`,
                  );
                  // Each trade is dated by its account-local closing day.
                  assert.equal(
                    await cells.nth(5).textContent(),
                    row.close_time.slice(0, 10),
                  );
                }
              }
              const share = fixed(tw.pareto.top_winners_share_pct, 0);
              assert.match(
                await text(
                  `${T} [data-testid="daily-topworst-winners"] [data-field="subtitle"]`,
                ),
                new RegExp(`${share}%.*${tw.n_winners_total}`),
              );
              const verdict = await text(`${T} [data-testid="daily-verdict"]`);
              if (lang === "zh") assert.equal(verdict, unmarked(tw.verdict));
              else if (lang === "en")
                assert.match(verdict, /^The (top|worst) \d+ /, verdict);
              else
                assert.ok(
                  han.test(verdict) && !englishVerdict.test(verdict),
                  verdict,
                );
            }
            if (lang === "en") await noChinese(T, "top-worst");
            await screenshot(page, `daily-topworst-${lang}`, {
              fullPage: true,
            });

            // Monthly target of the moved history: the default, a preset, then a cleared field.
            await select(recent.account_id, lang);
            sent.clear();
            await openRoute(page, app.url, "/analysis/daily/report#target");
            const M = '[data-testid="daily-target-page"]';
            await page.waitForSelector(
              `${M} [data-testid="daily-target-kpis"]`,
              {
                timeout: 60_000,
              },
            );
            const checkTarget = async (amount) => {
              const r = await answerOf(
                "kovra_daily_monthly_target_eta",
                (a) => {
                  assert.equal(a.targetAmount, amount);
                  assert.equal(a.period, "this_month");
                },
              );
              await until(async () =>
                money(
                  await text(`${M} [data-field="target"]`),
                  r.target,
                  `${tag} target ${amount}`,
                ),
              );
              money(
                await text(`${M} [data-field="achieved"]`),
                r.achieved,
                `${tag} achieved`,
              );
              pct(
                await text(`${M} [data-field="pct"]`),
                r.achieved_pct,
                `${tag} achieved %`,
              );
              money(
                await text(`${M} [data-kpi="remaining"] .kv-kpi__value`),
                r.remaining,
                `${tag} gap`,
              );
              money(
                await text(`${M} [data-kpi="current_pace"] .kv-kpi__value`),
                r.current_pace_per_day ?? NaN,
                `${tag} pace`,
              );
              if (r.required_pace_per_day !== null)
                money(
                  await text(`${M} [data-kpi="required_pace"] .kv-kpi__value`),
                  r.required_pace_per_day,
                  `${tag} need`,
                );
              assert.equal(
                await page
                  .locator(`${M} [data-testid="daily-target-eta"]`)
                  .count(),
                r.eta_date ? 1 : 0,
              );
              return r;
            };
            const first = await checkTarget(3000);
            assert.ok(
              first.trading_days_passed > 0,
              "the moved history has trades this month",
            );
            await page.click(
              `${M} [data-testid="daily-target-presets"] [data-value="500"]`,
            );
            await checkTarget(500);
            await page.click(`${M} [data-testid="daily-target-button"]`);
            await page.fill(`${M} [data-testid="daily-target-input"]`, "");
            await checkTarget(0);
            await page.fill(
              `${M} [data-testid="daily-target-input"]`,
              "1250.5",
            );
            await page.press(
              `${M} [data-testid="daily-target-input"]`,
              "Enter",
            );
            await checkTarget(1250.5);
            assert.match(
              await text(`${M} [data-testid="daily-target-button"]`),
              /\$1,250\.5/,
            );
            // A negative goal is no goal: it reads as 0.
            await page.click(`${M} [data-testid="daily-target-button"]`);
            await page.fill(`${M} [data-testid="daily-target-input"]`, "-500");
            await page.press(
              `${M} [data-testid="daily-target-input"]`,
              "Enter",
            );
            assert.equal(
              await text(`${M} [data-testid="daily-target-button"]`),
              "$0",
            );
            await until(async () =>
              money(
                await text(`${M} [data-field="target"]`),
                0,
                `${tag} target`,
              ),
            );
            if (lang === "en") await noChinese(M, "target");
            await screenshot(page, `daily-target-${lang}`, { fullPage: true });
          }

          // The real statement's months are long past: the summary says so instead of a zero story.
          await select(real.account_id, "en");
          await openRoute(page, app.url, "/analysis/daily/report#summary");
          await page.waitForSelector(
            '[data-testid="daily-summary-page"] [data-testid="daily-verdict"]',
            {
              timeout: 60_000,
            },
          );
          assert.equal(
            await text(
              '[data-testid="daily-summary-page"] [data-testid="daily-verdict"]',
            ),
            "No trades in this period yet",
          );
          assert.equal(
            await page
              .locator('[data-testid="daily-summary-best-day"]')
              .count(),
            0,
          );
        },
        { failureShot: "daily-report-failure" },
      );
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  },
);

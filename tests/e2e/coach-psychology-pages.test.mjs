// The smart coach and psychology diagnosis pages in headless chromium against the real
// `kovra --headless`, on a workspace holding a real MT4 statement: each page shows the engine's
// own answer to the page's own request in zh, en and zh-TW (no Chinese on the English page), the
// slider and threshold fields drive what is shown and sent, and no console error or
// security-policy violation is raised.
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
const CJK = /[\u3400-\u9fff]/;

test(
  "smart coach and psychology diagnosis show the engine's answers in each language",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      // The last call of each command the page itself made: the background warm-up also reads
      // the psychology summary, without thresholds, and is not the page's call.
      const sent = new Map();
      page.on("request", (r) => {
        const m = /\/ipc\/(\w+)$/.exec(r.url());
        if (!m || r.method() !== "POST") return;
        const args = r.postDataJSON() ?? {};
        if (
          m[1] === "kovra_psychology_summary" &&
          args.revengeLossThresholdUsd === undefined
        )
          return;
        sent.set(m[1], args);
      });
      const eventually = async (check, tries = 80) => {
        for (let i = 1; ; i++) {
          try {
            return await check();
          } catch (e) {
            if (i >= tries) throw e;
            await page.waitForTimeout(250);
          }
        }
      };
      const text = (selector) =>
        page.textContent(selector, { timeout: 60_000 });
      // Grouped as every amount of the app is: "+$9,227".
      const money = (v, d = 2) =>
        (v >= 0 ? "+" : "-") +
        "$" +
        Math.abs(v).toLocaleString("en-US", {
          minimumFractionDigits: d,
          maximumFractionDigits: d,
        });

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(imported.trade_count > 0);
      const accountId = imported.account_id;
      const summary = await ipc("kovra_coach_summary", { accountId });
      const curve = await ipc("kovra_coach_simulate_sl_curve", {
        accountId,
        nPoints: 30,
      });
      const psy = await ipc("kovra_psychology_summary", { accountId });

      for (const lang of ["zh", "en", "zh-TW"]) {
        await page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [accountId, lang],
        );

        // The coach, reached by its route: both commands with the selection, 30 curve points.
        sent.clear();
        await openRoute(page, app.url, "/analysis/behavior/coach");
        await page.waitForSelector('[data-testid="coach-cards"]', {
          timeout: 60_000,
        });
        assert.equal(sent.get("kovra_coach_simulate_sl_curve")?.nPoints, 30);
        assert.equal(sent.get("kovra_coach_summary")?.accountId, accountId);
        assert.equal(
          await text('[data-testid="coach-total"]'),
          money(summary.total_potential_improvement_usd, 0),
          `${lang}: total`,
        );
        const sl = summary.optimal_sl;
        if (sl.available) {
          assert.equal(
            await text(
              '[data-testid="coach-card-optimal_sl"] [data-testid="coach-primary"]',
            ),
            money(sl.recommended_sl_per_lot),
          );
          const cells = page.locator(
            '[data-testid="coach-card-optimal_sl"] [data-testid="coach-quantiles"] .font-mono',
          );
          const q = [
            sl.loss_per_lot_p25,
            sl.loss_per_lot_p50,
            sl.loss_per_lot_p75,
            sl.loss_per_lot_p90,
          ];
          for (const [i, v] of q.entries())
            assert.equal(
              await cells.nth(i).textContent(),
              "$" +
                v.toLocaleString("en-US", {
                  minimumFractionDigits: 2,
                  maximumFractionDigits: 2,
                }),
              `${lang}: SL q${i}`,
            );
        }
        for (const [id, member] of Object.entries(summary)) {
          if (!member || typeof member !== "object" || !("available" in member))
            continue;
          const card = page.locator(`[data-testid="coach-card-${id}"]`);
          assert.equal(await card.count(), 1, id);
          assert.equal(
            await card.locator('[data-testid="coach-insufficient"]').count(),
            member.available ? 0 : 1,
            `${lang}: ${id} availability`,
          );
        }
        if (summary.optimal_holding.available)
          assert.equal(
            await page
              .locator('[data-testid="coach-holding"] [data-bucket]')
              .count(),
            summary.optimal_holding.buckets.length,
          );
        if (summary.session_blacklist.available)
          assert.equal(
            await page.locator('[data-testid="coach-sessions"] > div').count(),
            summary.session_blacklist.all_sessions.length,
          );

        // The what-if block: its tiles follow the slider over the engine's points.
        if (curve.available && curve.points.length > 0) {
          const pts = curve.points;
          await page.waitForSelector('[data-testid="coach-whatif"]');
          const shownAt = async (i) => {
            await eventually(async () =>
              assert.equal(
                await text('[data-testid="coach-cur-sl"]'),
                "$" +
                  pts[i].cap_per_lot.toLocaleString("en-US", {
                    minimumFractionDigits: 2,
                    maximumFractionDigits: 2,
                  }),
              ),
            );
            assert.equal(
              await text('[data-testid="coach-sim-pnl"]'),
              money(pts[i].simulated_total_pnl),
            );
            assert.equal(
              await text('[data-testid="coach-vs-original"]'),
              money(pts[i].delta_vs_original),
            );
          };
          let best = 0;
          pts.forEach((p, i) => {
            if (p.simulated_total_pnl > pts[best].simulated_total_pnl) best = i;
          });
          const start = curve.best_is_monotonic_artifact
            ? pts.length - 1
            : best;
          await shownAt(start);
          assert.equal(
            await page.locator('[data-testid="coach-best-badge"]').count(),
            curve.best_is_monotonic_artifact ? 0 : 1,
          );
          if (lang === "zh") {
            await page.fill('[data-testid="coach-slider"]', "0");
            await shownAt(0);
            await page.fill('[data-testid="coach-slider"]', String(start));
            await shownAt(start);
          }
        }
        if (lang === "en")
          assert.doesNotMatch(await text('[data-testid="coach-page"]'), CJK);
        await screenshot(page, `coach-${lang}`, { fullPage: true });

        // The psychology diagnosis: the summary with the five default thresholds.
        sent.clear();
        await openRoute(page, app.url, "/analysis/behavior/psychology");
        await page.waitForSelector('[data-testid="psy-score"]', {
          timeout: 60_000,
        });
        const args = sent.get("kovra_psychology_summary");
        assert.deepEqual(
          [
            args.revengeLossThresholdUsd,
            args.revengeCooldownMinutes,
            args.revengePositionJumpPct,
            args.overconfidenceStreakMin,
            args.overconfidencePositionJumpPct,
          ],
          [50, 30, 50, 3, 50],
        );
        assert.equal(
          numberIn(await text('[data-testid="psy-score-value"]')),
          Math.min(100, Math.max(0, psy.score)),
        );
        assert.equal(await text('[data-testid="psy-grade"]'), psy.grade);
        const dims = page.locator(
          '[data-testid="psy-deductions"] [data-dimension]',
        );
        assert.deepEqual(
          await dims.evaluateAll((els) =>
            els.map((e) => e.getAttribute("data-dimension")),
          ),
          Object.keys(psy.deductions),
        );
        assert.equal(
          await page.locator('[data-testid="psy-issues"] [data-issue]').count(),
          psy.issues.length,
        );
        const revenge = psy.revenge_trading;
        if (revenge.available) {
          assert.equal(
            numberIn(
              await text(
                '[data-testid="psy-card-revenge_trading"] [data-stat="hits"] [data-testid="psy-stat-value"]',
              ),
            ),
            fixed(revenge.count, 1),
          );
          assert.equal(
            numberIn(
              await text(
                '[data-testid="psy-card-revenge_trading"] [data-stat="overall_wr"] [data-testid="psy-stat-value"]',
              ),
            ),
            fixed(revenge.win_rate_overall, 1),
          );
          assert.equal(
            await page.locator('[data-testid="psy-samples"] tbody tr').count(),
            revenge.samples.length,
          );
        }
        if (psy.loss_aversion.available)
          assert.equal(
            numberIn(
              await text(
                '[data-testid="psy-card-loss_aversion"] [data-stat="median_factor"] [data-testid="psy-stat-value"]',
              ),
            ),
            fixed(psy.loss_aversion.hold_loser_factor_median),
          );
        if (lang === "en")
          assert.doesNotMatch(
            await text('[data-testid="psychology-page"]'),
            CJK,
          );
        await screenshot(page, `psychology-${lang}`, { fullPage: true });

        // One threshold edit: the position field sets both jumps, sent once after the pause.
        if (lang === "en") {
          sent.clear();
          await page.fill('[data-testid="psy-field-jump"]', "80");
          await eventually(() => {
            const a = sent.get("kovra_psychology_summary");
            assert.ok(a, "the page sent the summary again");
            assert.equal(a.revengePositionJumpPct, 80);
            assert.equal(a.overconfidencePositionJumpPct, 80);
          });
          const again = await ipc("kovra_psychology_summary", {
            accountId,
            revengePositionJumpPct: 80,
            overconfidencePositionJumpPct: 80,
          });
          await eventually(async () =>
            assert.equal(
              numberIn(await text('[data-testid="psy-score-value"]')),
              Math.min(100, Math.max(0, again.score)),
            ),
          );
        }
      }
    });
  },
);

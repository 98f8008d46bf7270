// The lifecycle, performance attribution and currency exposure pages in headless chromium
// against the real `kovra --headless`, on a workspace holding a real MT4 statement: each page
// shows the engine's own figures in each language, sends the engine exactly what it asks, and
// raises no console error and no security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  commandRecorder,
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

// Whole figures as the pages print them ("+$1,234", "-56", "−160,000"): the number, its sign.
const whole = (text) => numberIn(String(text).replace("−", "-"));
const wholeShown = (text, v, what) =>
  assert.equal(whole(text), Math.round(v) || 0, `${what}: ${text} for ${v}`);

test(
  "lifecycle, attribution and currency exposure pages show the engine's figures of a real report",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const { sent, answerOf } = commandRecorder(page, app.url);
      const open = (path) => openRoute(page, app.url, path);
      const cellTexts = (selector) =>
        page.$$eval(selector, (rows) =>
          rows.map((r) =>
            Array.from(r.querySelectorAll("td"), (td) => td.textContent.trim()),
          ),
        );
      const texts = (selector) =>
        page.$$eval(selector, (els) => els.map((e) => e.textContent.trim()));
      const kpi = (scope, id) =>
        page.textContent(`${scope} [data-kpi="${id}"] .kv-kpi__value`, {
          timeout: 60_000,
        });
      const noChineseIn = async (selector, lang) => {
        assert.deepEqual(
          await cspViolations(page),
          [],
          `${selector}: no policy violation`,
        );
        if (lang !== "en") return;
        const shown = await page.innerText(selector);
        assert.ok(
          !CJK.test(shown),
          `no Chinese on the English page: ${shown.match(CJK)}`,
        );
      };

      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(
        imported.trade_count >= 180,
        "the statement holds every rolling window",
      );
      const accountId = imported.account_id;
      await page.evaluate(
        (id) => localStorage.setItem("kovra-active-account-id", id),
        accountId,
      );

      for (const lang of languages) {
        await page.evaluate((l) => localStorage.setItem("kovra.lang", l), lang);

        // Lifecycle: the stage, the four recent figures, the alerts and the rolling legends.
        sent.clear();
        await open("/analysis/strategy/meta-suite#lifecycle");
        await page.waitForSelector('[data-testid="lifecycle-kpis"]', {
          timeout: 120_000,
        });
        const life = await answerOf("kovra_lifecycle_compute", (args) => {
          assert.equal(args.accountId, accountId);
          assert.ok(Number.isFinite(args.initialBalance));
          assert.equal(
            "windows" in args,
            false,
            "no windows: the engine's own",
          );
        });
        assert.equal(life.available, true);
        const stage = '[data-testid="lifecycle-stage"]';
        // The raw stage in upper case on an English page; in the reader's script otherwise.
        const badge = (await page.textContent(`${stage} [data-tone]`)).trim();
        if (lang === "en")
          assert.equal(badge, life.lifecycle_stage.toUpperCase());
        else assert.doesNotMatch(badge, /[A-Za-z]/);
        assert.ok(
          (
            await page.textContent(
              `${stage} [data-testid="lifecycle-stage-reason"]`,
            )
          ).trim(),
        );
        const lk = '[data-testid="lifecycle-kpis"]';
        const cm = life.current_metrics;
        const shownOr = (v, text) => (v === null ? "—" : text(v));
        assert.equal(
          await kpi(lk, "sharpe"),
          shownOr(cm.sharpe_recent, (v) => v.toFixed(2)),
        );
        assert.equal(
          await kpi(lk, "winrate"),
          shownOr(cm.win_rate_recent, (v) => `${(v * 100).toFixed(1)}%`),
        );
        assert.equal(
          await kpi(lk, "pf"),
          shownOr(cm.pf_recent, (v) => v.toFixed(2)),
        );
        assert.equal(
          await kpi(lk, "z"),
          shownOr(life.historical_metrics.z_score_sharpe, (v) => v.toFixed(2)),
        );
        assert.equal(
          await page.locator('[data-testid="lifecycle-alerts"] > div').count(),
          life.alerts.length,
        );
        const windows = Object.keys(life.rolling.sharpe);
        const latest = (list) =>
          [...list].reverse().find((v) => v !== null) ?? null;
        assert.deepEqual(
          await texts('[data-testid="lifecycle-sharpe"] [data-latest]'),
          windows.map((w) =>
            shownOr(latest(life.rolling.sharpe[w]), (v) => v.toFixed(2)),
          ),
        );
        assert.deepEqual(
          await texts('[data-testid="lifecycle-winrate"] [data-latest]'),
          windows.map((w) =>
            shownOr(
              latest(life.rolling.win_rate[w]),
              (v) => `${(v * 100).toFixed(0)}%`,
            ),
          ),
        );
        const curve = life.rolling.cumulative_pnl.filter((v) => v !== null);
        wholeShown(
          (
            await page.textContent('[data-testid="lifecycle-curve-last"]')
          ).split(": ")[1],
          curve[curve.length - 1],
          "curve end",
        );
        await noChineseIn('[data-testid="lifecycle-page"]', lang);
        await screenshot(page, `insight-lifecycle-${lang}`, { fullPage: true });

        // Attribution: the net profit and factors, the waterfall and the three breakdowns.
        sent.clear();
        await open("/analysis/strategy/attribution");
        await page.waitForSelector('[data-testid="attribution-kpis"]', {
          timeout: 120_000,
        });
        const attr = await answerOf("kovra_attribution_compute", (args) =>
          assert.deepEqual(args, { accountId }),
        );
        assert.equal(attr.available, true);
        const ak = '[data-testid="attribution-kpis"]';
        wholeShown(await kpi(ak, "net"), attr.net_profit, `${lang} net`);
        for (const f of ["timing", "selection", "sizing", "execution"]) {
          wholeShown(
            await kpi(ak, f),
            attr.factors[`${f}_usd`],
            `${lang} ${f}`,
          );
          const pct = attr.factor_pct[`${f}_pct`];
          const unit = await page.locator(
            `${ak} [data-kpi="${f}"] .kv-kpi__unit`,
          );
          if (pct === null) assert.equal(await unit.count(), 0);
          else if (Math.abs(pct) <= 999)
            assert.equal(
              await unit.textContent(),
              `${pct.toFixed(1)}%`,
              `${f} share`,
            );
        }
        const steps = await page.$$eval(
          '[data-testid="attribution-waterfall"] [data-type]',
          (rows) =>
            rows.map((r) => r.querySelector("[data-value]").textContent),
        );
        assert.equal(steps.length, attr.waterfall.length);
        for (const [i, s] of attr.waterfall.entries())
          wholeShown(steps[i], s.value, `step ${i}`);
        const narrative = await page.textContent(
          '[data-testid="attribution-narrative"]',
        );
        assert.ok(
          !narrative.includes("**"),
          "the summary's emphasis is drawn, not shown",
        );
        assert.equal(
          await page
            .locator('[data-testid="attribution-narrative"] strong')
            .count(),
          2,
        );
        const parts = attr.decomposition;
        const sessions = await cellTexts(
          '[data-testid="attribution-sessions"] tbody tr',
        );
        assert.equal(sessions.length, parts.by_session.length);
        for (const [i, s] of parts.by_session.entries()) {
          assert.equal(Number(sessions[i][1]), s.trades);
          assert.equal(numberIn(sessions[i][2]), fixed(s.weight * 100, 1));
          wholeShown(sessions[i][3], s.pnl, `${s.session} pnl`);
          wholeShown(sessions[i][4], s.pnl_per_trade, `${s.session} per trade`);
        }
        const symbols = await cellTexts(
          '[data-testid="attribution-symbols"] tbody tr',
        );
        assert.equal(symbols.length, Math.min(10, parts.by_symbol.length));
        for (const [i, row] of symbols.entries()) {
          const s = parts.by_symbol[i];
          assert.equal(row[0], s.symbol);
          assert.equal(Number(row[1]), s.trades);
          assert.equal(numberIn(row[2]), fixed(s.weight_actual * 100, 1));
          wholeShown(row[3], s.pnl, `${s.symbol} pnl`);
        }
        const buckets = await cellTexts(
          '[data-testid="attribution-buckets"] tbody tr',
        );
        assert.equal(buckets.length, parts.by_size_bucket.length);
        for (const [i, b] of parts.by_size_bucket.entries()) {
          assert.equal(Number(buckets[i][1]), b.trades);
          assert.equal(numberIn(buckets[i][2]), fixed(b.avg_lots, 2));
          wholeShown(buckets[i][3], b.pnl, `${b.size_bucket} pnl`);
        }
        await noChineseIn('[data-testid="attribution-page"]', lang);
        await screenshot(page, `insight-attribution-${lang}`, {
          fullPage: true,
        });

        // Currency exposure: the counts, the net bars, the long/short table and the clusters.
        sent.clear();
        await open("/analysis/risk/currency-exposure");
        await page.waitForSelector('[data-testid="currency-kpis"]', {
          timeout: 120_000,
        });
        const fx = await answerOf("kovra_currency_exposure_compute", (args) =>
          assert.deepEqual(args, { accountId }),
        );
        assert.equal(fx.available, true);
        const ck = '[data-testid="currency-kpis"]';
        const net = fx.currency_net_exposure;
        assert.equal(Number(await kpi(ck, "currencies")), net.length);
        assert.equal(await kpi(ck, "dominant"), net[0].currency);
        assert.equal(
          Number(await kpi(ck, "clusters")),
          fx.correlation_clusters.length,
        );
        assert.equal(
          Number(await kpi(ck, "redundant")),
          fx.correlation_clusters.filter((c) => c.is_redundant).length,
        );
        const bars = await page.$$eval(
          '[data-testid="currency-net"] [data-currency]',
          (rows) =>
            rows.map((r) => [
              r.dataset.currency,
              r.querySelector("[data-value]").textContent,
            ]),
        );
        assert.deepEqual(
          bars.map(([c]) => c),
          net.map((n) => n.currency),
        );
        for (const [i, n] of net.entries())
          wholeShown(
            bars[i][1],
            n.direction === "long" ? n.abs_notional : -n.abs_notional,
            n.currency,
          );
        const ls = await cellTexts(
          '[data-testid="currency-long-short"] tbody tr',
        );
        assert.equal(ls.length, fx.currency_long_short.length);
        for (const [i, r] of fx.currency_long_short.entries()) {
          assert.equal(ls[i][0], r.currency);
          wholeShown(ls[i][1], r.long_notional, `${r.currency} long`);
          wholeShown(ls[i][2], r.short_notional, `${r.currency} short`);
          wholeShown(ls[i][3], r.net_notional, `${r.currency} net`);
        }
        if (fx.correlation_clusters.length > 0)
          assert.equal(
            await page
              .locator('[data-testid="currency-clusters"] > div')
              .count(),
            fx.correlation_clusters.length,
          );
        if (fx.warnings.length > 0)
          assert.equal(
            await page.locator('[data-testid="currency-warnings"] li').count(),
            fx.warnings.length,
          );
        await noChineseIn('[data-testid="currency-page"]', lang);
        await screenshot(page, `insight-currency-${lang}`, { fullPage: true });
      }
    });
  },
);

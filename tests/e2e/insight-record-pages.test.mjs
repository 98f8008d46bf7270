// The equity-control, out-of-sample, portfolio master, sector and public profile pages in headless
// chromium against the real `kovra --headless`, on one workspace holding two real MT4 statements
// and a project of both: each page shows the engine's own figures in each language, takes its
// writes through the engine, shows a share whose stored record was altered as tampered, and raises
// no console error and no security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import {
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

const reports = [
  realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm"),
  realFixture("mt4_html", "startrader-gbk-magic-comment-rows.htm"),
];
const languages = ["zh", "en", "zh-TW"];

const moneyShown = (text, v, what) => {
  if (!Number.isFinite(v)) assert.equal(text.trim(), "—", what);
  else assert.equal(numberIn(text), fixed(v), `${what}: ${text} for ${v}`);
};
const shown = (text, v, d, what) => assert.equal(numberIn(text), fixed(v, d), `${what}: ${text} for ${v}`);

// The workspace's trade database, wherever the workspace keeps it.
function findFile(dir, name) {
  for (const entry of readdirSync(dir)) {
    const p = join(dir, entry);
    if (entry === name) return p;
    if (statSync(p).isDirectory()) {
      const found = findFile(p, name);
      if (found) return found;
    }
  }
  return null;
}

test(
  "insight record pages show the engine's figures of real reports",
  { skip: notBuilt, timeout: 900_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      const sent = new Map();
      page.on("request", (r) => {
        const m = /\/ipc\/(\w+)$/.exec(r.url());
        if (!m || r.method() !== "POST") return;
        sent.set(m[1], r.postDataJSON() ?? {});
      });
      const sentArgs = (command) => {
        const args = sent.get(command);
        assert.ok(args, `the page sent ${command}`);
        return args;
      };
      const open = (path) => openRoute(page, app.url, path);
      const text = (selector) => page.textContent(selector, { timeout: 60_000 });
      const kpi = (scope, id) => text(`${scope} [data-kpi="${id}"] .kv-kpi__value`);

      await page.goto(app.url);
      await untilReady(page);
      const ids = await importReports(ipc, reports);
      const project = await ipc("kovra_create_project", {
        payload: {
          name: "Insight pair",
          account_ids: ids,
          date_from: null,
          date_to: null,
          base_currency: "USD",
          filter: {},
          notes_md: "",
        },
      });
      const useAccount = (lang) =>
        page.evaluate(
          ([id, l]) => {
            localStorage.removeItem("kovra-active-project-v1");
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [ids[0], lang],
        );
      const useProject = (lang) =>
        page.evaluate(
          ([p, l]) => {
            localStorage.setItem("kovra.lang", l);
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
          },
          [project, lang],
        );

      // Tags written through the sector page of the project, in English.
      await useProject("en");
      await open("/analysis/portfolio/optimization-suite#sectors");
      await page.waitForSelector('[data-testid="sector-page"]', { timeout: 60_000 });
      for (const [i, sector] of [
        [0, "Trend"],
        [1, "Grid <b>x</b>"],
      ]) {
        await page.selectOption('[data-testid="sector-account"]', ids[i]);
        assert.equal(await page.isDisabled('[data-testid="sector-save"]'), true, "no sector yet");
        await page.fill('[data-testid="sector-name"]', "   ");
        assert.equal(await page.isDisabled('[data-testid="sector-save"]'), true, "a blank sector");
        await page.fill('[data-testid="sector-name"]', sector);
        await page.click('[data-testid="sector-save"]');
        await page.waitForSelector(`[data-testid="sector-tags"] [data-tag="${ids[i]}"]`);
      }
      const tags = await ipc("kovra_sectors_list", {});
      assert.deepEqual(
        tags.sectors.map((s) => [s.sector, s.color]).sort(),
        [
          ["Grid <b>x</b>", "#3b82f6"],
          ["Trend", "#3b82f6"],
        ],
      );

      for (const lang of languages) {
        // Project pages: the portfolio search and the sector breakdown.
        await useProject(lang);
        await open("/analysis/portfolio/optimization-suite#master");
        await page.waitForSelector('[data-testid="pm-result"]', { timeout: 120_000 });
        const args = sentArgs("kovra_portfolio_master_search");
        assert.equal(args.seed, 42);
        assert.deepEqual(Object.keys(args.constraints.initial_balances).sort(), [...ids].sort());
        const search = await ipc("kovra_portfolio_master_search", args);
        const top = page.locator('[data-testid="pm-top"] tbody tr');
        assert.equal(await top.count(), search.top_portfolios.length);
        const best = search.top_portfolios[0];
        const cells = top.nth(0).locator("td");
        moneyShown(await cells.nth(3).textContent(), best.stats.net_profit, `${lang}: best net`);
        shown(await cells.nth(4).textContent(), best.stats.return_pct, 1, `${lang}: best return`);
        shown(await cells.nth(9).textContent(), best.fitness, 1, `${lang}: best score`);
        moneyShown(await kpi('[data-testid="pm-best"]', "net"), best.stats.net_profit, "best card");
        for (const s of search.single_account_stats) {
          const row = page.locator(`[data-testid="pm-single"] tr[data-account="${s.account_id}"] td`);
          moneyShown(await row.nth(1).textContent(), s.net_profit, `${lang}: single net`);
        }
        await page.waitForSelector('[data-testid="pm-pareto"] circle');
        await page.waitForSelector('[data-testid="pm-curve"] polyline');
        if (lang === "en") {
          // A limit typed shows the modified notice until the search runs with it.
          await page.fill('[data-testid="pm-maxDd"]', "50");
          await page.click('[data-testid="pm-search"]');
          await page.waitForFunction(
            () => document.querySelector('[data-testid="pm-result"], [data-testid="pm-page"] .kv-state'),
          );
          await page.waitForFunction(() => !document.querySelector('[data-testid="pm-search"]')?.disabled);
          assert.equal(sentArgs("kovra_portfolio_master_search").constraints.max_dd_pct, 50);
          assert.equal("min_sharpe" in sentArgs("kovra_portfolio_master_search").constraints, false);
          await page.fill('[data-testid="pm-save-name"]', "Pair <i>best</i>");
          await page.click('[data-testid="pm-save"]');
          await page.waitForSelector('[data-testid="pm-saved"] >> text=Pair <i>best</i>');
          const saves = await ipc("kovra_portfolio_master_list", {});
          assert.equal(saves.saves[0].name, "Pair <i>best</i>");
        }
        await screenshot(page, `insight-portfolio-master-${lang}`, { fullPage: true });

        await open("/analysis/portfolio/optimization-suite#sectors");
        await page.waitForSelector('[data-testid="sector-result"]', { timeout: 60_000 });
        const sectorArgs = sentArgs("kovra_sectors_breakdown");
        assert.equal(sectorArgs.accountId ?? null, null, "a project sends no account");
        const breakdown = await ipc("kovra_sectors_breakdown", sectorArgs);
        for (const s of breakdown.by_sector) {
          const row = page.locator(`[data-testid="sector-table"] tr[data-sector="${s.sector}"] td`);
          moneyShown(await row.nth(3).textContent(), s.net_profit, `${lang}: ${s.sector} net`);
          assert.equal(numberIn(await row.nth(2).textContent()), s.trades);
        }
        shown(
          await kpi('[data-testid="sector-kpis"]', "diversification"),
          breakdown.diversification_score,
          1,
          `${lang}: diversification`,
        );
        assert.equal(await page.locator('[data-testid="sector-corr"] tbody td').count(), 4);
        await screenshot(page, `insight-sectors-${lang}`, { fullPage: true });

        // Account pages: equity control, out-of-sample and the public profile.
        await useAccount(lang);
        await open("/analysis/risk/equity-control");
        await page.waitForSelector('[data-testid="equity-result"]', { timeout: 60_000 });
        const simArgs = sentArgs("kovra_equity_control_simulate");
        assert.equal(simArgs.rules.length, 5);
        const sim = await ipc("kovra_equity_control_simulate", simArgs);
        moneyShown(await kpi('[data-testid="equity-baseline"]', "base_net"), sim.baseline_stats.net_profit, "base net");
        shown(await kpi('[data-testid="equity-baseline"]', "base_dd"), sim.baseline_stats.max_dd_pct, 1, "base dd");
        shown(await kpi('[data-testid="equity-baseline"]', "base_sharpe"), sim.baseline_stats.sharpe, 2, "sharpe");
        const d = sim.combined.delta_vs_baseline;
        moneyShown(await kpi('[data-testid="equity-combined"]', "net_change"), d.net_profit_delta, "net change");
        shown(await kpi('[data-testid="equity-combined"]', "dd_change"), d.max_dd_pct_delta, 1, "dd change");
        assert.equal(
          numberIn(await kpi('[data-testid="equity-combined"]', "skipped")),
          sim.combined.trades_skipped,
        );
        assert.equal(await page.locator('[data-testid="equity-rules-table"] tbody tr').count(), 5);
        await page.waitForSelector('[data-testid="equity-curves"] polyline');
        if (lang === "en") {
          // Unchecking a rule only marks the set modified; "Simulate" sends the four left.
          await page.click('[data-rule-card="volatility_filter"] input[type="checkbox"]');
          await page.waitForSelector("text=Rules modified");
          await page.click('[data-testid="equity-simulate"]');
          await page.waitForFunction(
            () => document.querySelectorAll('[data-testid="equity-rules-table"] tbody tr').length === 4,
            null,
            { timeout: 60_000 },
          );
          assert.deepEqual(
            sentArgs("kovra_equity_control_simulate").rules.map((r) => r.id),
            ["pause_after_n_losses", "pause_below_ma", "monthly_loss_limit", "equity_lock_on_profit"],
          );
          await page.fill('[data-testid="equity-preset-name"]', " Four rules ");
          await page.click('[data-testid="equity-save"]');
          await page.waitForSelector('[data-testid="equity-presets"] >> text=Four rules');
          const presets = await ipc("kovra_equity_control_list_presets", {});
          assert.equal(presets.presets[0].name, " Four rules ");
          assert.equal(presets.presets[0].rules.length, 4);
        }
        await screenshot(page, `insight-equity-control-${lang}`, { fullPage: true });

        await open("/analysis/strategy/meta-suite#oos");
        await page.waitForSelector('[data-testid="oos-result"], [data-testid="oos-page"] .kv-state', {
          timeout: 60_000,
        });
        const oosArgs = sentArgs("kovra_oos_consistency");
        assert.equal(oosArgs.oosPct, 0.3);
        const oos = await ipc("kovra_oos_consistency", oosArgs);
        if (oos.available) {
          await page.waitForSelector('[data-testid="oos-result"]');
          assert.equal(
            await page.getAttribute('[data-testid="oos-verdict"]', "data-verdict"),
            oos.consistency.verdict,
          );
          for (const [seg, kpis] of [
            ["oos-is", oos.is_kpi],
            ["oos-oos", oos.oos_kpi],
          ]) {
            moneyShown(await text(`[data-testid="${seg}"] [data-row="net"] dd`), kpis.net_profit, `${lang} ${seg}`);
            shown(await text(`[data-testid="${seg}"] [data-row="max_dd"] dd`), kpis.max_dd_pct, 1, seg);
          }
          const pf = await kpi('[data-testid="oos-kpis"]', "pf_decay");
          if (oos.consistency.pf_decay_ratio === null) assert.equal(pf, "—");
          else shown(pf, oos.consistency.pf_decay_ratio, 2, "pf decay");
        }
        if (lang === "en") {
          // A saved start date splits by date and comes back as the account's marker.
          await page.fill('[data-testid="oos-start-date"]', "2024-12-01");
          await page.click('[data-testid="oos-save"]');
          await page.waitForSelector('[data-testid="oos-marks"] >> text=2024-12-01');
          await page.waitForSelector('[data-testid="oos-split"] >> text=Date');
          assert.equal(sentArgs("kovra_oos_consistency").oosStartDate, "2024-12-01");
          await screenshot(page, `insight-oos-dated-${lang}`, { fullPage: true });
          await page.click('[data-testid="oos-delete"]');
          await page.waitForFunction(() => !document.querySelector('[data-testid="oos-marks"]'));
          assert.equal(await page.inputValue('[data-testid="oos-start-date"]'), "");
        }
        await screenshot(page, `insight-oos-${lang}`, { fullPage: true });

        await open("/public-profile");
        await page.waitForSelector('[data-testid="pp-summary"]', { timeout: 120_000 });
        const ppArgs = sentArgs("kovra_public_profile_generate");
        assert.equal(ppArgs.showTradeDetails, false);
        const pp = await ipc("kovra_public_profile_generate", ppArgs);
        moneyShown(await kpi('[data-testid="pp-summary"]', "current"), pp.summary.current_balance, "current");
        shown(await kpi('[data-testid="pp-summary"]', "total_return"), pp.summary.total_return_pct, 1, "return");
        assert.equal(numberIn(await kpi('[data-testid="pp-summary"]', "trades")), pp.summary.n_trades);
        assert.equal(
          await page.locator('[data-testid="pp-monthly"] [data-month]').count(),
          pp.monthly_returns.length,
        );
        assert.equal(await text('[data-testid="pp-verify"] [data-field="license_id"]'), pp.verification.license_id);
        if (lang === "en") {
          await page.click('[data-testid="pp-toggle-details"]');
          await page.waitForSelector('[data-testid="pp-trades"] tbody tr', { timeout: 120_000 });
          assert.equal(sentArgs("kovra_public_profile_generate").showTradeDetails, true);
          await page.fill('[data-testid="pp-title"]', "Shared <b>run</b>");
          await page.click('[data-testid="pp-create"]');
          await page.waitForSelector('[data-testid="pp-shares"] [data-check="verified"]');
          const share = sentArgs("kovra_public_profile_save_share");
          assert.equal(share.showTradeDetails, true);
          assert.equal(share.accountId, ids[0]);
          assert.equal("htmlPath" in share || "expiresAt" in share || "projectId" in share, false);
          await screenshot(page, `insight-public-profile-details-${lang}`, { fullPage: true });
          // The same sealed profile saved with an expiry long past lists as expired, not verified.
          await ipc("kovra_public_profile_save_share", { ...share, title: "Old run", expiresAt: "2001-01-01" });
          await open("/public-profile");
          const old = '[data-testid="pp-shares"] [data-check="expired"]';
          await page.waitForSelector(old, { timeout: 60_000 });
          assert.equal(await page.locator(old).count(), 1);
          assert.match(await page.locator(old).innerText(), /Old run[\s\S]*Expired[\s\S]*expired 2001-01-01/);
          assert.equal(await page.locator('[data-testid="pp-shares"] [data-check="verified"]').count(), 1);
          // A stored share whose figures were changed behind the engine's back is shown tampered.
          const db = findFile(app.home, "meta.sqlite");
          assert.ok(db, "the workspace database");
          execFileSync("sqlite3", [db, "UPDATE profile_shares SET title = 'Edited' WHERE 1"]);
          await open("/public-profile");
          await page.waitForSelector('[data-testid="pp-shares"] [data-check="tampered"]', { timeout: 60_000 });
          await page.waitForSelector('[data-testid="pp-shares"] >> text=Tampered');
          const listed = await ipc("kovra_public_profile_list_shares", {});
          assert.equal(listed.shares[0].tampered, true);
        }
        await screenshot(page, `insight-public-profile-${lang}`, { fullPage: true });
      }
    });
  },
);

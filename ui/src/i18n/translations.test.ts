import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import zh from "./locales/zh";
import en from "./locales/en";
import { resolveLanguage } from "./index";
import { analysisSections } from "../routing/sections";
import { suites } from "../suites/suiteDefinitions";
import { SOURCE_TYPES } from "../lib/sourceTypes";
import { IMPORT_FIELDS } from "../pages/import/importLabels";

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) return sources(p);
    // The tables themselves are not code that uses keys: the locales and each page's texts.
    const table = p.includes("locales") || /^texts\.\w+\.ts$/.test(name);
    return /\.(ts|tsx)$/.test(name) && !name.includes(".test.") && !table ? [p] : [];
  });
}

const root = join(__dirname, "..");
const code = sources(root).map((p) => readFileSync(p, "utf8"));
const literal = new Set<string>();
for (const text of code) {
  for (const m of text.matchAll(/\bt\(\s*"([\w.-]+)"/g)) literal.add(m[1]);
  for (const m of text.matchAll(
    /"((?:components|dashboard|import|accounts|performance|errors|nav|common|app|settings|trades|equity_curve|analysis_basis|analysis_nav|ea)\.[\w.-]+)"/g,
  ))
    literal.add(m[1]);
}

// Keys built at run time from a prefix and a value.
const built = [
  ...suites.flatMap((suite) => suite.tabs.flatMap((tab) => [tab.labelKey, tab.hintKey])),
  ...["light", "dark", "system"].map((x) => `settings.themes.${x}`),
  ...["zh", "zh-TW", "en"].map((x) => `settings.languages.${x}`),
  ...["standardized", "report", "account"].flatMap((k) => [
    `dashboard.caliber_dialog.${k}_title`,
    `dashboard.caliber_dialog.${k}_desc`,
  ]),
  ...["cashflow", "report", "standardized"].map((k) => `performance.hero_return_${k}`),
  ...SOURCE_TYPES.flatMap((s) => [`import.source.${s}`, `accounts.src.${s}`]),
  ...IMPORT_FIELDS.map((f) => `import.field.${f}`),
  ...[
    "auth_required",
    "rpc_sidecar_down",
    "rpc_timeout",
    "rpc_invalid_params",
    "internal",
    "io_unknown",
    "json_parse",
    "task_cancelled",
  ].map((c) => `errors.code.${c}`),
];
// English singular forms of counted texts ("1 import"); i18next picks them by the count.
const singular = (k: string) => k.endsWith("_one") && k.slice(0, -4) in zh;

describe("translation tables", () => {
  it("see every key of the analysis sections as a literal of the code", () => {
    const keys = analysisSections.flatMap((s) => [
      s.labelKey,
      s.descKey,
      ...(s.menuKey ? [s.menuKey] : []),
      ...s.subs.flatMap((x) => [x.labelKey, x.hintKey]),
    ]);
    expect(keys).toHaveLength(10 * 2 + 9 + 45 * 2);
    expect(keys.filter((k) => !literal.has(k))).toEqual([]);
  });

  it("hold every key the code uses, in both languages", () => {
    const keys = [...literal, ...built];
    expect(keys.length).toBeGreaterThan(400);
    expect(keys.filter((k) => !(k in zh))).toEqual([]);
    expect(keys.filter((k) => !(k in en))).toEqual([]);
  });

  it("give each English text exactly the placeholders of its Simplified twin", () => {
    const names = (s: string) => [...s.matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort();
    const mismatched = Object.keys(en)
      .filter((k) => !singular(k))
      .filter((k) => JSON.stringify(names(en[k])) !== JSON.stringify(names(zh[k] ?? "")));
    expect(mismatched).toEqual([]);
  });

  it("give English every text the page shows, so no Chinese is left in English", () => {
    // The drawdown strip's short labels were once Simplified only.
    for (const k of [
      "dashboard.dd.account_path_short",
      "dashboard.dd.report_original_short",
      "dashboard.dd.summary_prefix",
    ])
      expect(en[k]).toMatch(/^[\x20-\x7e]+$/);
    // Language names stand in their own script; palette keywords also match Chinese searches.
    const native = (k: string) =>
      k.startsWith("settings.languages.") || k.startsWith("components.command_palette.kw_");
    const chinese = Object.entries(en).filter(([k, v]) => !native(k) && /[\u4e00-\u9fff]/.test(v));
    expect(chinese.map(([k]) => k)).toEqual([]);
  });

  it("give each English singular form the placeholders of its plural", () => {
    const names = (s: string) => [...s.matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort();
    const ones = Object.keys(en).filter(singular);
    expect(ones.length).toBeGreaterThan(10);
    for (const k of ones) expect(names(en[k])).toEqual(names(en[k.slice(0, -4)]));
  });
});

describe("stored language", () => {
  it.each<[string | null, string]>([
    [null, "zh"],
    ["zh-tw", "zh-TW"],
    ["en-GB", "en"],
    ["fr", "zh"],
    ["ZH", "zh"],
  ])("%j → %s", (stored, lang) => expect(resolveLanguage(stored)).toBe(lang));
});

import catalogue from "./keyCatalogue.json";

// Texts beyond the catalogue: the not-found page, the lost back end, the CSV matching's verdict,
// the reasons of figures the engine cannot give, the engine's own labels (session names,
// default account names), excursion diagnoses and distribution messages, and the drawdown table's
// count.
const ADDITIONS = [
  // The profit field of a scope in a currency other than US dollars.
  "distribution.field.profit_in",
  // What the time machine's equity leaves out.
  "timemachine.equity_basis_note",
  // Why two pages show different SQN and Sharpe figures for the same trades.
  "performance.sqn_basis_hint",
  "whatif.row_sharpe_note",
  // The engine's refusal to add amounts of different currencies.
  "errors.mixed_currencies",
  "dashboard.mixed_currencies_title",
  "projects.mixed_currencies",
  "components.state_display.not_found_title",
  "components.state_display.not_found_desc",
  "components.status_bar.status_lost",
  "components.status_bar.lost_notice",
  "import.repair_all_found",
  "import.repair_pick_columns",
  "performance.reason_one_day",
  "performance.reason_no_stop_loss",
  "performance.session_asia",
  "performance.session_london",
  "performance.session_overlap_lon_ny",
  "performance.session_ny",
  "performance.session_off_hours",
  "accounts.name_sample",
  "accounts.name_imported",
  "accounts.name_backtest",
  "mfemae.engine_available",
  "mfemae.engine_no_excursions",
  "mfemae.engine_no_mae",
  "mfemae.engine_no_mae_sl",
  "mfemae.engine_no_mfe",
  "mfemae.engine_no_winners",
  "mfemae.engine_pip_estimated",
  "mfemae.engine_pip_rules",
  "mfemae.engine_sl_healthy",
  "mfemae.engine_sl_sound",
  "mfemae.engine_sl_tight",
  "mfemae.engine_sl_too_tight",
  "mfemae.engine_sl_widen",
  "mfemae.engine_tp_capture_advice",
  "mfemae.engine_tp_capture_good",
  "mfemae.engine_tp_early",
  "mfemae.engine_tp_sound",
  "mfemae.engine_tp_too_early",
  // The background-task pages: progress, cancel and empty-result texts, and the professional
  // pages' shared strip, notes and reason texts.
  "task_follow.status",
  "task_follow.task_id",
  "task_follow.status_pending",
  "task_follow.status_running",
  "task_follow.status_completed",
  "task_follow.status_failed",
  "task_follow.status_cancelled",
  "task_follow.done_completed",
  "task_follow.done_failed",
  "task_follow.done_cancelled",
  "professional_analysis.risk_budget.err_range",
  "professional_analysis.risk_budget.err_positive",
  "professional_analysis.risk_budget.err_whole",
  "professional_analysis.risk_budget.err_max_below_min",
  "professional_analysis.risk_budget.err_grid",
  "montecarlo.cancel",
  "montecarlo.cancel_requested",
  "montecarlo.cancelled_desc",
  "montecarlo.cancelled_title",
  "montecarlo.no_result",
  "montecarlo.progress_title",
  "montecarlo.starting",
  "whatif.cancel",
  "whatif.cancel_requested",
  "whatif.cancelled_desc",
  "whatif.cancelled_title",
  "whatif.progress_title",
  "whatif.starting",
  "whatif.compare_keeps_form",
  "professional_analysis.shared.excluded",
  "professional_analysis.shared.in_sample",
  "professional_analysis.shared.late_history",
  "professional_analysis.shared.limitations",
  "professional_analysis.shared.method_notes",
  "professional_analysis.shared.reason_at_least_four_finite",
  "professional_analysis.shared.reason_at_least_four_trades",
  "professional_analysis.shared.reason_at_least_two",
  "professional_analysis.shared.reason_finite_trade_outcomes_required",
  "professional_analysis.shared.reason_measure_unavailable",
  "professional_analysis.shared.reason_trade_data_required",
  "professional_analysis.shared.valid_samples",
  "professional_analysis.risk_budget.cancelled_desc",
  "professional_analysis.risk_budget.cancelled_title",
  "professional_analysis.risk_budget.no_result",
  "drawdown.top_n",
  "distribution.engine_no_r",
  "trades.tag",
  "trades.tag_add",
  "trades.tag_edit",
  "trades.tag_saved",
  "trades.tag_failed",
  "trades.filter_symbol",
  "trades.filter_symbol_hint",
  "trades.filter_all_sides",
  "trades.filter_clear",
  "trades.filter_empty_title",
  "trades.filter_empty_desc",
  "weekly_report.anchor_today",
  "weekly_report.anchor_last_trade",
  "weekly_report.anchor_jump",
  "timemachine.speed",
  "timemachine.position",
  "performance.m_rate_short_span",
  // Why a stress, benchmark or comparison figure has no value.
  "robustness.reason_missing",
  "robustness.reason_pf",
  "benchmark.reason_alpha",
  "benchmark.reason_beta",
  "benchmark.reason_ir",
  "compare.reason_no_rho",
  "optimization.reason_ratio",
  "walkforward.reason_efficiency",
  "walkforward.reason_mean_zero",
  // The engine's own labels and reasons of those pages, in the reader's words.
  "optimization.engine_no_rows",
  "optimization.engine_no_kpi",
  "optimization.engine_no_params",
  "optimization.engine_legacy_xls",
  "benchmark.engine_flat_name",
  "benchmark.engine_flat_note",
  "benchmark.engine_two_days",
  "benchmark.engine_equity_zero",
  "compare.engine_no_overlap",
  "compare.metric_net_profit",
  "compare.metric_trade_count",
  "compare.metric_win_rate",
  "compare.metric_profit_factor",
  "compare.metric_expectancy",
  "compare.metric_avg_win",
  "compare.metric_avg_loss",
  "compare.metric_max_drawdown_pct",
  "compare.metric_sharpe",
  "compare.metric_sortino",
  "compare.metric_cagr",
  "compare.metric_recovery_factor",
  "compare.metric_max_consecutive_wins",
  "compare.metric_max_consecutive_losses",
  "professional_analysis.causal.recorded_lots",
  "messages.causal.note.no_look_ahead",
  "messages.causal.note.sizing",
  "messages.causal.note.warmup",
  "messages.causal.note.optimal_f",
  "messages.causal.limit.pip_value",
  "messages.causal.limit.recorded_lots",
  "messages.lab.note.replay",
  "messages.lab.note.trailing",
  "messages.lab.note.band",
  "messages.lab.note.surface",
  "messages.lab.note.calmar",
  "messages.lab.note.rolling_mode",
  "messages.lab.limit.selection",
  "messages.lab.limit.trailing",
  "messages.lab.limit.short_trailing",
];

describe("key catalogue", () => {
  const names = new Set<string>([...(catalogue as string[]), ...ADDITIONS]);
  it("lists each key once, and both tables use only its keys and the additions", () => {
    expect(new Set(catalogue as string[]).size).toBe((catalogue as string[]).length);
    expect(ADDITIONS.filter((k) => (catalogue as string[]).includes(k))).toEqual([]);
    expect(Object.keys(zh).filter((k) => !names.has(k))).toEqual([]);
    expect(Object.keys(en).filter((k) => !(k in zh) && !singular(k))).toEqual([]);
  });

  it.each([
    "app",
    "nav",
    "common",
    "command_palette",
    "errors",
    "analysis_basis",
    "equity_curve",
    "analysis_nav",
    "suites",
    "diagnosis",
  ])("has every key of the %s group in Simplified Chinese", (group) => {
    const missing = [...names].filter((k) => k.startsWith(`${group}.`) && !(k in zh));
    // The sections without a sidebar entry of their own have no menu key.
    expect(missing.filter((k) => k !== "analysis_nav.menu_professional")).toEqual([]);
  });
});

describe("texts beside their pages", () => {
  const tables = (lang: string) =>
    Object.entries(
      import.meta.glob<Record<string, string>>("../pages/*/texts.*.ts", {
        eager: true,
        import: "default",
      }),
    ).filter(([file]) => file.endsWith(`.${lang}.ts`));

  it.each(["zh", "en"])(
    "each %s key has one home: its page's texts or the shared table",
    (lang) => {
      const pages = tables(lang);
      expect(pages.length).toBeGreaterThan(0);
      const home = new Map<string, string>();
      const twice: string[] = [];
      for (const [file, texts] of pages)
        for (const k of Object.keys(texts)) {
          if (home.has(k)) twice.push(`${k}: ${home.get(k)} and ${file}`);
          home.set(k, file);
        }
      expect(twice).toEqual([]);
      // The joined table holds every page text unchanged; a key the shared part also wrote would
      // shadow the page's text.
      const joined = lang === "zh" ? zh : en;
      expect(
        [...home.keys()].filter((k) => joined[k] !== pages.find(([, t]) => k in t)![1][k]),
      ).toEqual([]);
    },
  );

  it("gives every page text of Simplified Chinese its English twin", () => {
    const zhKeys = tables("zh").flatMap(([, t]) => Object.keys(t));
    expect(zhKeys.filter((k) => !(k in en))).toEqual([]);
  });
});

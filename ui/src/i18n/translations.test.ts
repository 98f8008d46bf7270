import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { zhJoined as zh } from "./locales/zh.pages";
import en from "./locales/en";
import { resolveLanguage } from "./index";
import { analysisSections } from "../routing/sections";
import { suites } from "../suites/suiteDefinitions";
import { SOURCE_TYPES } from "../lib/sourceTypes";
import { IMPORT_FIELDS } from "../pages/import/importLabels";
import { PAGE_ERROR_CODES } from "../errors/generated/errorCodes";
import { errorCodeKey } from "../errors/errorText";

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
    /"((?:components|dashboard|import|accounts|performance|errors|nav|common|app|settings|trades|equity_curve|analysis_basis|analysis_nav|ea|ea_library)\.[\w.-]+)"/g,
  ))
    literal.add(m[1]);
}

// Keys built at run time from a prefix and a value.
const built = [
  ...suites.flatMap((suite) => suite.tabs.flatMap((tab) => [tab.labelKey, tab.hintKey])),
  ...["light", "dark", "system"].map((x) => `settings.themes.${x}`),
  ...["seconds", "minutes", "hours", "days"].map((u) => `common.duration_${u}`),
  ...["zh", "zh-TW", "en"].map((x) => `settings.languages.${x}`),
  ...["standardized", "report", "account"].flatMap((k) => [
    `dashboard.caliber_dialog.${k}_title`,
    `dashboard.caliber_dialog.${k}_desc`,
  ]),
  ...["cashflow", "report", "standardized"].map((k) => `performance.hero_return_${k}`),
  ...SOURCE_TYPES.flatMap((s) => [`import.source.${s}`, `accounts.src.${s}`]),
  ...IMPORT_FIELDS.map((f) => `import.field.${f}`),
  ...PAGE_ERROR_CODES.map(errorCodeKey),
];
// English singular forms of counted texts ("1 import"); i18next picks them by the count.
const singular = (k: string) => k.endsWith("_one") && k.slice(0, -4) in zh;

describe("translation tables", () => {
  it("see every key of the analysis sections, each its own, as a literal of the code", () => {
    const keys = analysisSections.flatMap((s) => [
      s.labelKey,
      s.descKey,
      ...(s.menuKey ? [s.menuKey] : []),
      ...s.subs.flatMap((x) => [x.labelKey, x.hintKey]),
    ]);
    // Each section and sub-page names texts of its own: a key shared by two would show one text twice.
    expect(keys.filter((k) => !k)).toEqual([]);
    expect(new Set(keys).size).toBe(keys.length);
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

describe("page text tables", () => {
  // A key names its page: the folder `daily-summary` holds `daily_summary.*` and nothing else, so a
  // key found in the code leads to its table.
  const pagesDir = join(root, "pages");
  const folders = readdirSync(pagesDir).filter((f) => statSync(join(pagesDir, f)).isDirectory());
  const tables = folders.flatMap((folder) =>
    ["zh", "en"]
      .map((lang) => join(pagesDir, folder, `texts.${lang}.ts`))
      .filter((p) => statSync(p, { throwIfNoEntry: false })?.isFile())
      .map((p) => ({ folder, path: p })),
  );

  it("are found, one pair a folder", () => {
    expect(tables.length).toBeGreaterThan(0);
    const langs = new Map<string, number>();
    for (const { folder } of tables) langs.set(folder, (langs.get(folder) ?? 0) + 1);
    expect([...langs].filter(([, n]) => n !== 2).map(([f]) => f)).toEqual([]);
  });

  it("use their folder's name as the prefix of every key", () => {
    const strays = tables.flatMap(({ folder, path }) => {
      const prefix = `${folder.replace(/-/g, "_")}.`;
      const keys = [...readFileSync(path, "utf8").matchAll(/^\s*"([\w.-]+)"\s*:/gm)].map(
        (m) => m[1],
      );
      return keys.filter((k) => !k.startsWith(prefix)).map((k) => `${folder}: ${k}`);
    });
    expect(strays).toEqual([]);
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
import { catalogueKeys } from "./messageCatalogue.testing";

// Texts beyond the catalogue: the not-found page, the lost back end, the CSV matching's verdict,
// the reasons of figures the engine cannot give, the engine's own labels (session names,
// default account names), excursion diagnoses and distribution messages, and the drawdown table's
// count.
const ADDITIONS = [
  // A project's basis over accounts of several currencies.
  "analysis_basis.note_mixed",
  // A span of time in each unit the duration formatter writes.
  "common.duration_seconds",
  "common.duration_minutes",
  "common.duration_hours",
  "common.duration_days",
  // The date field's pattern and its refusal of a text that is no day.
  "common.date_placeholder",
  "common.date_invalid",
  // The trade list's ticket column.
  "trades.ticket",
  // A streak bar's tooltip and the kind of trade it names.
  "streak_timeline.bar_title",
  "streak_timeline.bar_win",
  "streak_timeline.bar_loss",
  "streak_timeline.bar_flat",
  // The cohort heat map's ages, and the statistical evidence's test names.
  "cohort.age_months",
  "statistical_evidence.t_stat",
  "statistical_evidence.welch_p",
  "statistical_evidence.z_score",
  // The AI review's reasoning efforts and the degradation signals' severities.
  "ai_review_plus.effort_low",
  "ai_review_plus.effort_medium",
  "ai_review_plus.effort_high",
  "ai_review_plus.effort_xhigh",
  "strategy_degradation.severity_info",
  "strategy_degradation.severity_medium",
  "strategy_degradation.severity_high",
  "strategy_degradation.severity_critical",
  // The glossary's formulas in the reader's words.
  "glossary.formula_sharpe",
  "glossary.formula_sortino",
  "glossary.formula_calmar",
  "glossary.formula_max_drawdown",
  "glossary.formula_profit_factor",
  "glossary.formula_win_rate",
  "glossary.formula_expectancy",
  "glossary.formula_r_multiple",
  "glossary.formula_sqn",
  "glossary.formula_z_score",
  "glossary.formula_skewness",
  "glossary.formula_kurtosis",
  "glossary.formula_cv",
  "glossary.formula_iqr",
  "glossary.formula_gini",
  "glossary.formula_ulcer",
  "glossary.formula_k_ratio",
  "glossary.formula_mfe",
  "glossary.formula_mae",
  "glossary.formula_pips",
  "glossary.formula_slippage",
  "glossary.formula_spread",
  "glossary.formula_risk_of_ruin",
  "glossary.formula_kelly",
  "glossary.formula_monte_carlo",
  "glossary.formula_what_if",
  "glossary.formula_walk_forward",
  "glossary.formula_alpha",
  "glossary.formula_beta",
  "glossary.formula_tracking_error",
  "glossary.formula_information_ratio",
  // The profit field of a scope in a currency other than US dollars.
  "distribution.field.profit_in",
  // What the time machine's equity leaves out, and how much of a long history is still coming.
  "time_machine.equity_basis_note",
  "time_machine.loading_more",
  // Why two pages show different SQN and Sharpe figures for the same trades.
  "performance.sqn_basis_hint",
  "whatif.row_sharpe_note",
  // The report's own drawdown basis, named after the platform that wrote the report.
  "dashboard.dd.report_original_any",
  "dashboard.dd.report_original_mt5",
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
  "risk_budget.err_range",
  "risk_budget.err_positive",
  "risk_budget.err_whole",
  "risk_budget.err_max_below_min",
  "risk_budget.err_grid",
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
  "risk_budget.shared.excluded",
  "risk_budget.shared.in_sample",
  "risk_budget.shared.late_history",
  "risk_budget.shared.limitations",
  "risk_budget.shared.method_notes",
  "risk_budget.shared.reason_at_least_four_finite",
  "risk_budget.shared.reason_at_least_four_trades",
  "risk_budget.shared.reason_at_least_two",
  "risk_budget.shared.reason_finite_trade_outcomes_required",
  "risk_budget.shared.reason_measure_unavailable",
  "risk_budget.shared.reason_trade_data_required",
  "risk_budget.shared.valid_samples",
  "risk_budget.cancelled_desc",
  "risk_budget.cancelled_title",
  "risk_budget.no_result",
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
  "periodic_snapshot.anchor_today",
  "periodic_snapshot.anchor_last_trade",
  "periodic_snapshot.anchor_jump",
  "time_machine.speed",
  "time_machine.position",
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
  "causal_positioning.recorded_lots",
  // Stress scenarios page: the engine's verdicts, reasons, library scenarios and advice in each
  // language.
  "stress_scenarios.advice_correlation",
  "stress_scenarios.advice_liquidity",
  "stress_scenarios.advice_margin",
  "stress_scenarios.margin_verdict_high",
  "stress_scenarios.margin_verdict_low",
  "stress_scenarios.margin_verdict_medium",
  "stress_scenarios.reason_missing_lots",
  "stress_scenarios.reason_missing_symbol",
  "stress_scenarios.reason_no_daily_data",
  "stress_scenarios.reason_no_data",
  "stress_scenarios.reason_not_enough_daily_data",
  "stress_scenarios.scenario_brexit_2016_description",
  "stress_scenarios.scenario_brexit_2016_name",
  "stress_scenarios.scenario_chf_2015_description",
  "stress_scenarios.scenario_chf_2015_name",
  "stress_scenarios.scenario_covid_2020_description",
  "stress_scenarios.scenario_covid_2020_name",
  "stress_scenarios.scenario_crypto_winter_2022_description",
  "stress_scenarios.scenario_crypto_winter_2022_name",
  "stress_scenarios.scenario_yen_2024_description",
  "stress_scenarios.scenario_yen_2024_name",
  "stress_scenarios.verdict_blowup",
  "stress_scenarios.verdict_major",
  "stress_scenarios.verdict_manageable",
  "stress_scenarios.verdict_severe",
  "stress_scenarios.verdict_unaffected",
  // The strategy health check and degradation warning pages: the engine's fixed verdicts,
  // notes, signals and actions in the reader's language, and the warning's coded confidence note.
  "strategy_degradation.action_backtest_recent",
  "strategy_degradation.action_check_frequency",
  "strategy_degradation.action_keep_tracking",
  "strategy_degradation.action_pause_scaling",
  "strategy_degradation.action_reduce_risk",
  "strategy_degradation.reason_no_trades",
  "strategy_degradation.reason_not_enough_trades",
  "strategy_degradation.signal_drawdown",
  "strategy_degradation.signal_ok_explain",
  "strategy_degradation.signal_drawdown_explain",
  "strategy_degradation.signal_expectancy",
  "strategy_degradation.signal_expectancy_explain",
  "strategy_degradation.signal_frequency",
  "strategy_degradation.signal_frequency_explain",
  "strategy_degradation.signal_loss_streak",
  "strategy_degradation.signal_loss_streak_explain",
  "strategy_degradation.signal_profit_factor",
  "strategy_degradation.signal_profit_factor_explain",
  "strategy_degradation.signal_win_rate",
  "strategy_degradation.signal_win_rate_explain",
  "strategy_meta.engine_conflict_offsetting",
  "strategy_meta.engine_conflict_offsetting_opposed",
  "strategy_meta.engine_conflict_opposed",
  "strategy_meta.engine_conflict_redundant",
  "strategy_meta.engine_conflict_redundant_opposed",
  "strategy_meta.engine_fp_highly_similar",
  "strategy_meta.engine_fp_near_identical",
  "strategy_meta.engine_lifespan_advice_falling",
  "strategy_meta.engine_lifespan_advice_negative",
  "strategy_meta.engine_lifespan_advice_steady",
  "strategy_meta.engine_lifespan_disclaimer",
  "strategy_meta.engine_lifespan_improving",
  "strategy_meta.engine_lifespan_stable",
  "strategy_meta.engine_lifespan_weakening",
  "strategy_meta.engine_pbo_advice_higher",
  "strategy_meta.engine_pbo_advice_lower",
  "strategy_meta.engine_pbo_method_note",
  "strategy_meta.engine_pbo_verdict_high",
  "strategy_meta.engine_pbo_verdict_low",
  "strategy_meta.engine_pbo_verdict_medium",
  // The smart coach and psychology diagnosis pages: confidence levels, the engine's wordings
  // and the reasons a suggestion or section is missing.
  "coach.confidence_high",
  "coach.confidence_low",
  "coach.confidence_medium",
  "coach.engine_cooldown_advice",
  "coach.engine_cooldown_none",
  "coach.engine_curve_note",
  "coach.engine_holding_all_negative",
  "coach.engine_holding_best",
  "coach.engine_holding_cliff",
  "coach.engine_holding_worst",
  "coach.engine_note",
  "coach.engine_session_advice",
  "coach.engine_session_asia_europe",
  "coach.engine_session_europe_us",
  "coach.engine_session_night",
  "coach.engine_session_none",
  "coach.engine_session_us",
  "coach.engine_sim_p50",
  "coach.engine_sim_p75",
  "coach.engine_sim_p90",
  "coach.engine_sl_advice",
  "coach.engine_symbol_advice",
  "coach.engine_symbol_none",
  "coach.engine_tp_early",
  "coach.engine_tp_keep_advice",
  "coach.engine_tp_sound",
  "coach.engine_tp_widen_advice",
  "coach.reason_buckets_too_small",
  "coach.reason_insufficient_loss_variance",
  "coach.reason_insufficient_variance",
  "coach.reason_missing_lots",
  "coach.reason_no_buckets",
  "coach.reason_no_data",
  "coach.reason_no_valid_open_time",
  "coach.reason_no_valid_times",
  "coach.reason_too_few_losers",
  "coach.reason_too_few_post_loss_trades",
  "coach.reason_too_few_trades",
  "coach.reason_too_few_winners",
  "psychology.engine_aversion_mild",
  "psychology.engine_aversion_none",
  "psychology.engine_aversion_severe",
  "psychology.engine_cooling_marked",
  "psychology.engine_cooling_mild",
  "psychology.engine_cooling_none",
  "psychology.engine_cooling_too_few",
  "psychology.engine_fatigue_marked",
  "psychology.engine_fatigue_mild",
  "psychology.engine_gap_under_5",
  "psychology.engine_gap_5_30",
  "psychology.engine_gap_30_120",
  "psychology.engine_gap_over_120",
  "psychology.engine_label_decision_cooling",
  "psychology.engine_label_fatigue",
  "psychology.engine_label_loss_aversion",
  "psychology.engine_label_overconfidence",
  "psychology.engine_label_revenge",
  "psychology.engine_late_night",
  "psychology.engine_nth_1",
  "psychology.engine_nth_2",
  "psychology.engine_nth_3",
  "psychology.engine_nth_4",
  "psychology.engine_nth_5",
  "psychology.engine_period_end",
  "psychology.engine_period_middle",
  "psychology.engine_period_start",
  "psychology.engine_summary_a",
  "psychology.engine_summary_b",
  "psychology.engine_summary_c",
  "psychology.engine_summary_d",
  "psychology.engine_weekly_low",
  "psychology.reason_invalid_duration",
  "psychology.reason_missing_duration",
  "psychology.reason_missing_gap",
  "psychology.reason_missing_lots",
  "psychology.reason_missing_open_time",
  "psychology.reason_missing_winner_or_loser",
  "psychology.reason_no_data",
  "psychology.reason_no_valid_gap",
  "psychology.verdict_fatigue",
  "psychology.verdict_healthy",
  "psychology.verdict_marked",
  "psychology.verdict_mild",
  "psychology.verdict_no_difference",
  "psychology.verdict_no_fatigue",
  "psychology.verdict_severe",
  "psychology.verdict_too_few",
  // The parameter stress test: the compute core's two refusals in the reader's words.
  "stress_test.unavailable_no_trades",
  "stress_test.unavailable_two_trades",
  // The equity-control page's alerts in the reader's words, and the check result of each saved
  // share on the public profile page.
  "insights_plus.equity.alert_dd_reduced",
  "insights_plus.equity.alert_net_gain",
  "insights_plus.public.share_verified",
  "insights_plus.public.share_tampered",
  "insights_plus.public.share_unchecked",
  // The discipline scorecard's refusal of a capital or daily loss limit it cannot send.
  "discipline.err_params",
  // The attribution page: the waterfall's first step and the lot count of a size bucket.
  "attribution.step_base",
  "attribution.lots",
  // The position calculator's refusals of a form it cannot send, and the engine's warnings in the
  // reader's words.
  "position_calculator.err_balance",
  "position_calculator.err_balance_max",
  "position_calculator.err_daily_limit",
  "position_calculator.err_prices",
  "position_calculator.err_risk",
  "position_calculator.err_same_price",
  "position_calculator.err_symbol",
  "position_calculator.engine_balance_required",
  "position_calculator.engine_balance_too_large",
  "position_calculator.engine_below_min_lot",
  "position_calculator.engine_budget_used_up",
  "position_calculator.engine_buy_stop",
  "position_calculator.engine_contract_unknown",
  "position_calculator.engine_cross_rate",
  "position_calculator.engine_exceeds_budget",
  "position_calculator.engine_half_budget",
  "position_calculator.engine_negative_history",
  "position_calculator.engine_pip_assumed_usd",
  "position_calculator.engine_prices_required",
  "position_calculator.engine_risk_above_2",
  "position_calculator.engine_risk_above_5",
  "position_calculator.engine_risk_required",
  "position_calculator.engine_sell_stop",
  "position_calculator.engine_side",
  "position_calculator.engine_symbol_required",
  "position_calculator.engine_zero_stop_distance",
  // The daily risk budget, compounding projection and milestones pages' refusals of fields they
  // cannot send, and why a projection has no typical loss to measure by.
  "daily_risk_budget.err_params",
  "compounding.err_horizon",
  "compounding.err_initial",
  "compounding.err_risk",
  "compounding.err_simulations",
  "compounding.reason_no_losing_trades",
  "milestones.err_params",
  // The milestones' daily pace without a day count to name.
  "milestones.avg_daily_hint_no_days",
  // The AI quota's holder in the page's language.
  "ai_review_plus.quota_holder_signed_in",
  "ai_review_plus.quota_holder_signed_out",
  // The EA library's review facts and scope, the link opener's failure, and why a view pack
  // was refused.
  "ea_library.detail.fact_draft",
  "ea_library.detail.fact_public",
  "ea_library.detail.scope_runs",
  "ea_library.video.open_failed",
  "errors.viewpack_digest",
  "errors.viewpack_signature",
  // The day basis of the calendar's average day beside the other pages' daily averages.
  "calendar.sum_avg_day_hint",
  // The basis of the risk page's SQN beside the performance page's.
  "advanced_risk.sqn_basis_hint",
  // A saved public-profile share past its expiry, and when a share stops being valid.
  "insights_plus.public.share_expired",
  "insights_plus.public.share_expired_at",
  "insights_plus.public.share_expires_at",
  // Repairs of the data protection key told once, and why a key folder is refused.
  "errors.protect_key_replaced",
  "errors.protect_folder_tightened",
  "errors.protect_key_folder_not_a_folder",
  "errors.protect_key_folder_another_user",
  "errors.protect_key_folder_cannot_tighten",
  // Why a figure of a balance that fell to zero or below is left out.
  "common.equity_at_or_below_zero",
  // Path low points near the ruin line beside a ruin probability that is not low.
  "diagnosis.min_equity_ruin_detail",
  // Each best or worst trade's closing day, the later-segment share's bounds, and the
  // refusal of a preset name already kept.
  "daily_top_worst.col_date",
  "insights_plus.oos.field_oos_pct_bounds",
  "insights_plus.equity.preset_name_taken",
  // The web service not reached at all.
  "errors.no_connection",
  // The engine's coded clues, scorecard details, symbol insights and out-of-sample warnings, the
  // names the pages give by the engine's keys (styles, holding buckets, scorecard items, stages),
  // and the refusals a page says in its own words before the engine would.
  "discipline.item_stop_loss",
  "discipline.item_risk_per_trade",
  "discipline.item_daily_loss_limit",
  "discipline.item_weekend_holding",
  "discipline.item_sizing_after_loss",
  "lifecycle.badges.decaying",
  "lifecycle.badges.dying",
  "lifecycle.badges.growing",
  "lifecycle.badges.incubating",
  "lifecycle.badges.stable",
  "lifecycle.badges.unknown",
  "lifecycle.window_legend",
  "insights_plus.portfolio.engine_no_match",
  "insights_plus.portfolio.engine_need_two_accounts",
  "insights_plus.portfolio.engine_need_trades",
  "insights_plus.portfolio.engine_need_daily_returns",
  "insights_plus.portfolio.engine_sampled",
  "insights_plus.portfolio.engine_frontier_thinned",
  "insights_plus.portfolio.engine_unknown_weight",
  "risk_of_ruin.err_horizon",
  "risk_of_ruin.err_risk",
  "risk_of_ruin.err_ruin_floor",
  "trading_style.bucket_under_5m",
  "trading_style.bucket_5m_30m",
  "trading_style.bucket_30m_1h",
  "trading_style.bucket_1h_4h",
  "trading_style.bucket_4h_24h",
  "trading_style.bucket_1d_5d",
  "trading_style.bucket_over_5d",
  "trading_style.name_scalper",
  "trading_style.name_day_trader",
  "trading_style.name_swing",
  "trading_style.name_position",
  "trading_style.name_mixed",
  "stress_scenarios.notice_body_valued",
  "stress_scenarios.reason_no_lot_value",
];

// A page folder the catalogue names no key of (a page added since) keeps its own table as its
// catalogue; the folder prefix check above holds that table to the folder's keys.
function newFolderKeys(): string[] {
  const pagesDir = join(root, "pages");
  const named = new Set((catalogue as string[]).map((k) => k.split(".")[0]));
  return readdirSync(pagesDir)
    .filter((f) => statSync(join(pagesDir, f)).isDirectory())
    .filter((f) => !named.has(f.replace(/-/g, "_")))
    .map((f) => join(pagesDir, f, "texts.zh.ts"))
    .filter((p) => statSync(p, { throwIfNoEntry: false })?.isFile())
    .flatMap((p) =>
      [...readFileSync(p, "utf8").matchAll(/^\s*"([\w.-]+)"\s*:/gm)].map((m) => m[1]),
    );
}

describe("key catalogue", () => {
  // The engine's coded notes are the message catalogue's keys.
  const names = new Set<string>([
    ...(catalogue as string[]),
    ...ADDITIONS,
    ...catalogueKeys,
    ...newFolderKeys(),
  ]);
  it("lists each key once, and both tables use only its keys, the additions and the notes", () => {
    expect(new Set(catalogue as string[]).size).toBe((catalogue as string[]).length);
    expect(ADDITIONS.filter((k) => (catalogue as string[]).includes(k))).toEqual([]);
    expect(
      [...ADDITIONS, ...(catalogue as string[])].filter((k) => k.startsWith("messages.")),
    ).toEqual([]);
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

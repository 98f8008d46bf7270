// The detail page's reading of one EA's review: its version label and the two review cards
// ("how to read this review", "test scope and risk"), built from the EA and its runs.
import { t } from "../../i18n";
import { formatPercent } from "../../lib/format";
import { RISKS, firstMetric, list, text, type Rec } from "./eaModel";

/** "v2.10" when the version is two to four dot-separated numbers (a leading "v" dropped). */
export function versionLabel(ea: Rec): string {
  const entries = Array.isArray(ea.versionDetails)
    ? ea.versionDetails
    : Array.isArray(ea.changelog)
      ? ea.changelog
      : [];
  const raw = (text(ea, "version") || text(entries[0], "version") || "1.0.0").replace(/^v/i, "");
  return /^\d+(\.\d+){1,3}$/.test(raw) ? `v${raw}` : "";
}

/** The distinct non-empty values of a text field, in first-seen order. */
export function distinctValues(rows: Rec[], key: string): string[] {
  return [...new Set(rows.map((r) => text(r, key)).filter(Boolean))];
}

const validDate = (s: string) => (s && !Number.isNaN(Date.parse(s)) ? s : "");

/** "{{from}} 至 {{to}}" from the earliest start to the latest end of the runs, or nothing. */
export function runDateRange(runs: Rec[]): string {
  const from = runs
    .map((r) => validDate(text(r, "dateFrom", "date_from")))
    .filter(Boolean)
    .sort((a, b) => Date.parse(a) - Date.parse(b))[0];
  const to = runs
    .map((r) => validDate(text(r, "dateTo", "date_to")))
    .filter(Boolean)
    .sort((a, b) => Date.parse(b) - Date.parse(a))[0];
  if (!from || !to) return "";
  return t("ea_library.detail.date_range", { from: from.slice(0, 10), to: to.slice(0, 10) });
}

// Older review texts used wordings the page no longer shows; each becomes its plain form.
const REPLACEMENTS: [string, string][] = [
  ["风险揭示型测评", "主要看风险，不做推荐"],
  ["风险揭示型草稿", "草稿：先看风险"],
  ["多参数回测矩阵", "多组参数回测"],
  ["参数回测矩阵", "参数回测"],
  ["多组长期回测", "多组长期测试"],
  ["样本边界", "测试范围"],
  ["回撤或爆仓", "严重回撤或爆仓"],
];

export const plainWording = (s: string): string =>
  REPLACEMENTS.reduce((acc, [from, to]) => acc.split(from).join(to), s);

const RISK_WORDS = [
  "风险",
  "回撤",
  "爆仓",
  "马丁",
  "网格",
  "risk",
  "drawdown",
  "martingale",
  "grid",
];

export function isDraft(ea: Rec): boolean {
  const status = text(ea, "contentStatus");
  return status === "draft" || status === "pending" || ea.published === false;
}

export function isRiskOriented(ea: Rec): boolean {
  const level = text(ea, "riskLevel", "risk_level").toLowerCase();
  if (level === "high" || level === "extreme") return true;
  const joined = [
    level,
    text(ea, "strategyType", "strategy_type"),
    ...list(ea, "tags"),
    text(ea, "verdict"),
    text(ea, "excerpt"),
  ]
    .join(" ")
    .toLowerCase();
  return RISK_WORDS.some((w) => joined.includes(w));
}

/** The first three values joined by " / ", with "… 等 n 项" when there are more. */
export function shortList(values: string[], none: string): string {
  if (values.length === 0) return none;
  const shown = values.slice(0, 3).join(" / ");
  return values.length > 3 ? t("ea_library.detail.and_more", { shown, n: values.length }) : shown;
}

function lines(v: unknown): string[] {
  const raw = Array.isArray(v)
    ? v.filter((x): x is string => typeof x === "string")
    : typeof v === "string"
      ? v.split(/\r?\n/)
      : [];
  return raw.map((s) => s.trim()).filter(Boolean);
}

const DD_KEYS = ["maxDrawdownPct", "max_drawdown_pct"];

/** The absolute maximum drawdown of the best metrics, else the largest among the runs. */
export function maxDrawdown(ea: Rec, runs: Rec[]): number | undefined {
  const best = firstMetric(ea.bestMetrics, ...DD_KEYS);
  if (best !== undefined) return Math.abs(best);
  const all = runs
    .map((r) => firstMetric(r.metrics, ...DD_KEYS))
    .filter((v): v is number => v !== undefined)
    .map(Math.abs);
  return all.length ? Math.max(...all) : undefined;
}

export interface ReviewCard {
  title: string;
  value: string;
  summary: string;
  facts: string[];
}

const facts = (...f: string[]) => f.filter((x) => x.trim() !== "").slice(0, 3);

export function reviewCards(ea: Rec, runs: Rec[], strategyLabel: string): [ReviewCard, ReviewCard] {
  const draft = isDraft(ea);
  const risky = isRiskOriented(ea);
  const position =
    plainWording(text(ea, "reviewPosition", "review_position")) ||
    (text(ea, "contentStatus") === "cached"
      ? t("ea_library.detail.pos_cached")
      : risky
        ? t(draft ? "ea_library.detail.pos_risk_draft" : "ea_library.detail.pos_risk_review")
        : t(draft ? "ea_library.detail.pos_draft" : "ea_library.detail.pos_comprehensive"));
  const first: ReviewCard = {
    title: t("ea_library.detail.card_position"),
    value: position,
    summary: t(risky ? "ea_library.detail.exposure_risk" : "ea_library.detail.exposure_review"),
    facts: facts(
      strategyLabel,
      t(risky ? "ea_library.detail.item_risk_focus" : "ea_library.detail.item_perf_focus"),
      t(draft ? "ea_library.detail.fact_draft" : "ea_library.detail.fact_public"),
    ),
  };

  const symbols = [...new Set([...list(ea, "symbols"), ...distinctValues(runs, "symbol")])];
  const timeframes = [
    ...new Set([...list(ea, "timeframes"), ...distinctValues(runs, "timeframe")]),
  ];
  const scopeLine = lines(ea.reviewScope ?? ea.review_scope)[0] ?? "";
  const count = runs.length || Number(ea.runCount) || 0;
  const dd = maxDrawdown(ea, runs);
  const level = text(ea, "riskLevel", "risk_level").toLowerCase();
  const range = runDateRange(runs);
  const notes = lines(ea.coverageNotes ?? ea.coverage_notes);
  const second: ReviewCard = {
    title: t("ea_library.detail.card_sample_risk"),
    value: plainWording(scopeLine) || t("ea_library.detail.scope_runs", { n: count }),
    summary: `${shortList(symbols, t("ea_library.detail.no_symbols"))} · ${shortList(
      timeframes,
      t("ea_library.detail.no_timeframes"),
    )}`,
    facts: facts(
      dd === undefined
        ? t("ea_library.detail.dd_pending")
        : t("ea_library.detail.dd_about", { value: formatPercent(dd) }),
      (RISKS as readonly string[]).includes(level)
        ? t(`ea_library.risk.${level}`)
        : t("ea_library.unrated"),
      range || (notes.length ? plainWording(notes[2] ?? "") : t("ea_library.detail.range_pending")),
    ),
  };
  return [first, second];
}

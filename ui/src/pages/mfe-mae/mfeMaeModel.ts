// What the MFE/MAE page shows of the excursion analysis: quality items, pip sizes, the two
// diagnoses, the threshold input of the stop-loss simulation and its table. Formatting only.
import type { MfeMae, SlSimulation } from "../../api/decode/riskPack";
import type { KpiVariant } from "../../components/analysis";
import type { QualityItem, Translate } from "../../components/analysis/types";
import { excursionText } from "../../i18n/engineLabels";
import { formatNumber, isFiniteNumber, formatFixed } from "../../lib/format";

export const DEFAULT_THRESHOLDS = "10,20,30,50,100";

export function unavailableItem(m: MfeMae, t: Translate): QualityItem {
  return {
    label: t("mfemae.q_unavailable_label"),
    level: "missing",
    detail: excursionText(m.message) ?? t("mfemae.unavailable_default"),
  };
}

export function coverageOf(m: MfeMae): number {
  if (isFiniteNumber(m.coveragePct)) return m.coveragePct;
  return isFiniteNumber(m.coverage) ? m.coverage : 0;
}

export function qualityItems(m: MfeMae, t: Translate): QualityItem[] {
  const coverage = coverageOf(m);
  return [
    {
      label: t("mfemae.q_coverage"),
      level: coverage >= 80 ? "ok" : "estimated",
      detail: t("mfemae.q_coverage_detail", { pct: formatFixed(coverage, 1) }),
    },
    {
      label: t("mfemae.q_pip"),
      level: "estimated",
      detail: excursionText(m.pipSpecNote) ?? t("mfemae.q_pip_default"),
    },
  ];
}

/** 0.0001 stays 0.0001, 0.01000 reads 0.01, 1 reads 1 and 1.5 reads 1.50. */
export function pipSizeText(v: unknown): string {
  const n = typeof v === "number" ? v : typeof v === "string" && v.trim() !== "" ? Number(v) : NaN;
  if (!Number.isFinite(n)) return "-";
  if (n >= 1) return formatFixed(n, 2).replace(/\.00$/, "");
  return formatFixed(n, 5).replace(/0+$/, "").replace(/\.$/, "");
}

const pct1 = (v: unknown) => `${formatNumber(isFiniteNumber(v) ? v : 0, 1)}%`;

export interface DiagnosisCard {
  label: string;
  value: string;
  variant: KpiVariant;
}

export interface DiagnosisView {
  available: boolean;
  cards: DiagnosisCard[];
  diagnosis: string | null;
  advice: string | null;
  message: string;
}

const textOf = (v: unknown) => excursionText(typeof v === "string" && v !== "" ? v : null);

export function stopLossView(m: MfeMae, t: Translate): DiagnosisView {
  const d = m.stopLoss;
  return {
    available: d.available === true,
    cards: [
      { label: t("mfemae.sl_near"), value: pct1(d.near_sl_pct), variant: "warning" },
      { label: t("mfemae.sl_over"), value: pct1(d.over_sl_pct), variant: "negative" },
    ],
    diagnosis: textOf(d.diagnosis),
    advice: textOf(d.advice),
    message: textOf(d.message) ?? t("mfemae.unsupported"),
  };
}

export function takeProfitView(m: MfeMae, t: Translate): DiagnosisView {
  const d = m.takeProfit;
  const capture = d.capture_rate_pct;
  return {
    available: d.available === true,
    cards: [
      {
        label: t("mfemae.tp_capture"),
        value: pct1(capture),
        variant: isFiniteNumber(capture) && capture > 60 ? "positive" : "warning",
      },
      {
        label: t("mfemae.tp_missed"),
        value: t("mfemae.pips_n", {
          n: formatNumber(isFiniteNumber(d.avg_missed_pips) ? d.avg_missed_pips : 0, 1),
        }),
        variant: "default",
      },
    ],
    diagnosis: textOf(d.diagnosis),
    advice: textOf(d.advice),
    message: textOf(d.message) ?? t("mfemae.unsupported"),
  };
}

/** The numbers at the start of each comma-separated part; parts without one are dropped. */
export function parseThresholds(text: string): number[] {
  const out: number[] = [];
  for (const part of text.split(",")) {
    const m = /^[+-]?(\d+(\.\d*)?|\.\d+)/.exec(part.trim());
    if (!m) continue;
    const n = Number.parseFloat(m[0]);
    if (Number.isFinite(n)) out.push(n);
  }
  return out;
}

export interface SimulationRow {
  sl: string;
  total: string;
  delta: string;
  deltaTone: "positive" | "negative" | "neutral";
  winRate: string;
}

const one = (v: unknown) => formatNumber(v, 1);

export function simulationRows(s: SlSimulation, t: Translate): SimulationRow[] {
  if (!s.available) return [];
  return [
    {
      sl: t("mfemae.baseline"),
      total: one(s.baselineTotalPips),
      delta: "—",
      deltaTone: "neutral",
      winRate: "—",
    },
    ...s.results.map((r) => {
      const d = r.delta;
      const finite = isFiniteNumber(d);
      return {
        sl: isFiniteNumber(r.slPips) ? String(r.slPips) : "—",
        total: one(r.totalPips),
        delta: finite ? `${d >= 0 ? "+" : ""}${formatNumber(d, 1)}` : "—",
        deltaTone: !finite ? "neutral" : d >= 0 ? "positive" : "negative",
        winRate: isFiniteNumber(r.winRate) ? `${formatNumber(r.winRate, 1)}%` : "—",
      } satisfies SimulationRow;
    }),
  ];
}

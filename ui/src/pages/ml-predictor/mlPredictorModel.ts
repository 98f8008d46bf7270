// Reads the win/loss classifier's answer into what the page shows: every figure is the engine's,
// a missing one stays null (shown "—") and counts read as 0.
import type { KpiTone, QualityItem } from "../../components/analysis";
import { t } from "../../i18n";
import { messageText, messageTexts } from "../../i18n/engineLabels";
import { asList, asObject, finite, keyedLabel } from "../keyedLabel";

import { formatFixed } from "../../lib/format";
export interface MlFeature {
  feature: string;
  label: string;
  coefficient: number | null;
  absCoefficient: number | null;
  direction: string;
}

export interface MlPrediction {
  probability: number | null;
  label: string;
  confidence: number | null;
  context: { id: string; label: string; value: number | null }[];
}

export interface MlBin {
  bin: number;
  predicted: number | null;
  actual: number | null;
  samples: number;
}

export interface MlView {
  available: boolean;
  nTrades: number;
  warnings: string[];
  accuracy: number | null;
  auc: number | null;
  f1: number | null;
  cvMean: number | null;
  cvStd: number | null;
  baseline: number | null;
  features: MlFeature[];
  prediction: MlPrediction | null;
  calibration: MlBin[];
}

const count = (v: unknown): number => finite(v) ?? 0;

/** A feature's name in the reader's language; the engine's label, then the id, otherwise. */
export const featureLabel = (id: string, engineLabel?: unknown): string =>
  keyedLabel(`ml_predictor.features.${id}`, engineLabel, id);

export function readMlResult(raw: unknown): MlView {
  const r = asObject(raw);
  // The engine's notes in the reader's language, by their codes.
  const warnings = messageTexts(
    asList(r.warnings).map((w) => (typeof w === "string" ? w.trim() : "")),
    r.warning_codes,
  );
  if (warnings.length === 0 && typeof r.message === "string") {
    const m = r.message.trim();
    if (m !== "" && m !== "ok") warnings.push(messageText(r.message_code, m));
  }
  const metrics = asObject(r.metrics);
  const accuracy = finite(metrics.accuracy);
  const features = asList(r.feature_importance).map((e): MlFeature => {
    const f = asObject(e);
    const coefficient = finite(f.coefficient) ?? finite(f.importance);
    const id = typeof f.feature === "string" ? f.feature : "";
    const direction =
      typeof f.direction === "string"
        ? f.direction
        : (finite(f.coefficient) ?? 0) < 0
          ? "negative"
          : "positive";
    return {
      feature: id,
      label: featureLabel(id, f.label_zh),
      coefficient,
      absCoefficient:
        finite(f.abs_coefficient) ??
        (finite(f.coefficient) !== null ? Math.abs(finite(f.coefficient)!) : finite(f.importance)),
      direction,
    };
  });
  const p = r.next_trade_prediction;
  let prediction: MlPrediction | null = null;
  if (p !== null && typeof p === "object" && !Array.isArray(p)) {
    const o = p as Record<string, unknown>;
    prediction = {
      probability: finite(o.predicted_prob_win) ?? finite(o.win_probability),
      label: typeof o.predicted_label === "string" ? o.predicted_label : "loss",
      confidence: finite(o.confidence),
      context: Object.entries(asObject(o.context)).map(([id, v]) => ({
        id,
        label: featureLabel(id),
        value: finite(v),
      })),
    };
  }
  return {
    available: r.available === true,
    nTrades: count(r.n_trades),
    warnings,
    accuracy,
    auc: finite(metrics.auc),
    f1: finite(metrics.f1),
    cvMean: finite(metrics.cv_accuracy_mean) ?? accuracy,
    cvStd: finite(metrics.cv_accuracy_std),
    baseline: finite(metrics.baseline_accuracy),
    features,
    prediction,
    calibration: asList(r.calibration).map((e) => {
      const b = asObject(e);
      return {
        bin: count(b.bin),
        predicted: finite(b.predicted_prob),
        actual: finite(b.actual_win_rate),
        samples: count(b.n_samples),
      };
    }),
  };
}

/** The empty state's text: the engine's reasons, or the page's own. */
export const emptyText = (view: MlView | null): string =>
  view && view.warnings.length > 0
    ? view.warnings.join(" / ")
    : t("ml_predictor.empty_insufficient");

/** Accuracy above the baseline; each missing value taken as 0. */
export const modelEdge = (v: MlView): number => (v.accuracy ?? 0) - (v.baseline ?? 0);

export const WEAK_EDGE = 0.05;

export const accuracyTone = (edge: number): KpiTone =>
  edge > WEAK_EDGE ? "good" : edge > 0 ? "neutral" : "warn";

export const STABLE_TRADES = 200;

export const mlQualityItem = (nTrades: number): QualityItem =>
  nTrades >= STABLE_TRADES
    ? {
        label: t("ml_predictor.quality_label"),
        level: "estimated",
        detail: t("ml_predictor.quality_detail_ok"),
      }
    : {
        label: t("ml_predictor.quality_label"),
        level: "missing",
        detail: t("ml_predictor.quality_detail_weak"),
      };

/** The bar scale: the largest absolute weight, never below 1. */
export const featureScale = (features: readonly MlFeature[]): number =>
  Math.max(1, ...features.map((f) => f.absCoefficient ?? 0));

/** Share of its half of the diverging bar, 0 to 1. */
export const barShare = (f: MlFeature, scale: number): number =>
  Math.min(1, Math.max(0, (f.absCoefficient ?? 0) / scale));

export interface BiasView {
  text: string;
  close: boolean;
}

/** Actual minus predicted win rate of a bin, signed, in per cent. */
export function calibrationBias(bin: MlBin): BiasView {
  const b = (bin.actual ?? 0) - (bin.predicted ?? 0);
  return { text: `${b >= 0 ? "+" : ""}${formatFixed(b * 100, 1)}%`, close: Math.abs(b) < 0.05 };
}

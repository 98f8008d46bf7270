// Findings from the risk-of-ruin answer: how likely ruin and doubling are, and
// what a zero or a formula that disagrees means.
import {
  probabilityText,
  readNumber,
  readObject,
  readProbability,
  readText,
  translate,
  type Translate,
} from "./readers";
import type { Finding } from "./types";

// A ruin probability up to this is low: the risk-of-ruin page reads it as safe.
const LOW_RUIN = 0.01;

export function diagnoseRiskOfRuin(result: unknown, t: Translate = translate): Finding[] {
  if (result === null || result === undefined) return [];
  const r = readObject(result);
  if (r.available === false) return [];
  const mc = readObject(r.monte_carlo);
  const resampled = readProbability(mc.ror);
  const analytical = readProbability(readObject(r.analytical).ror);
  const doubling = readProbability(mc.p_double);
  const p5 = readNumber(readObject(mc.min_equity_stats).p5);
  const floor = readNumber(mc.ruin_floor);
  const zeroExplanation = readText(r.zero_explanation);
  const out: Finding[] = [];

  if (resampled !== undefined && resampled > 0.1) {
    out.push({
      tone: "danger",
      title: t("diagnosis.ror_high_title"),
      detail: t("diagnosis.ror_high_detail", { v: probabilityText(resampled) }),
    });
  } else if (resampled !== undefined && resampled > 0) {
    out.push({
      tone: "warn",
      title: t("diagnosis.ror_nonzero_title"),
      detail: t("diagnosis.ror_nonzero_detail", { v: probabilityText(resampled) }),
    });
  } else if (zeroExplanation !== "") {
    out.push({ tone: "info", title: t("diagnosis.zero_meaning_title"), detail: zeroExplanation });
  }
  if (
    resampled !== undefined &&
    analytical !== undefined &&
    Math.abs(resampled - analytical) > 0.05
  ) {
    out.push({
      tone: "warn",
      title: t("diagnosis.formula_diff_title"),
      detail: t("diagnosis.formula_diff_detail"),
    });
  }
  if (p5 !== undefined && floor !== undefined && floor > 0 && p5 <= floor * 1.25) {
    // "Even with a low final ruin probability" only beside a low one; otherwise the figure itself.
    out.push({
      tone: "warn",
      title: t("diagnosis.min_equity_title"),
      detail:
        resampled !== undefined && resampled > LOW_RUIN
          ? t("diagnosis.min_equity_ruin_detail", { v: probabilityText(resampled) })
          : t("diagnosis.min_equity_detail"),
    });
  }
  if (doubling !== undefined && doubling > 0.5) {
    out.push({
      tone: "good",
      title: t("diagnosis.double_good_title"),
      detail: t("diagnosis.double_good_detail", { v: probabilityText(doubling) }),
    });
  }
  if (out.length === 0) {
    out.push({
      tone: "info",
      title: t("diagnosis.no_strong_signal"),
      detail: t("diagnosis.ror_fallback"),
    });
  }
  return out;
}

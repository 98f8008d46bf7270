// Findings from a Monte Carlo run: what its odds say, and a caution where the
// sample is too small to trust them.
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
import { monteCarloText } from "../../i18n/engineLabels";

export function diagnoseMonteCarlo(
  result: unknown,
  initialBalance: number | null | undefined,
  t: Translate = translate,
): Finding[] {
  if (result === null || result === undefined) return [];
  const r = readObject(result);
  const ruin = readProbability(r.prob_ruin);
  const loss = readProbability(r.prob_loss);
  const target = readProbability(r.prob_target);
  const p5 = readNumber(readObject(r.percentiles_equity).p5);
  const warning = monteCarloText(readText(r.sample_warning));
  const balance = readNumber(initialBalance);
  const out: Finding[] = [];

  if (warning !== "")
    out.push({ tone: "warn", title: t("diagnosis.low_confidence_title"), detail: warning });
  if (ruin !== undefined && ruin > 0.1) {
    out.push({
      tone: "danger",
      title: t("diagnosis.high_tail_title"),
      detail: t("diagnosis.high_tail_detail", { v: probabilityText(ruin) }),
    });
  } else if (ruin !== undefined && ruin > 0.03) {
    out.push({
      tone: "warn",
      title: t("diagnosis.visible_ruin_title"),
      detail: t("diagnosis.visible_ruin_detail", { v: probabilityText(ruin) }),
    });
  }
  if (p5 !== undefined && balance !== undefined && p5 < balance * 0.75) {
    out.push({
      tone: "warn",
      title: t("diagnosis.worst5_deep_title"),
      detail: t("diagnosis.worst5_deep_detail"),
    });
  }
  if (loss !== undefined && loss > 0.45) {
    out.push({
      tone: "warn",
      title: t("diagnosis.loss_paths_title"),
      detail: t("diagnosis.loss_paths_detail", { v: probabilityText(loss) }),
    });
  }
  if (target !== undefined && target >= 0.5) {
    out.push({
      tone: "good",
      title: t("diagnosis.target_good_title"),
      detail: t("diagnosis.target_good_detail", { v: probabilityText(target) }),
    });
  }
  if (out.length === 0) {
    out.push({
      tone: "info",
      title: t("diagnosis.no_strong_signal"),
      detail: t("diagnosis.mc_fallback"),
    });
  }
  return out;
}

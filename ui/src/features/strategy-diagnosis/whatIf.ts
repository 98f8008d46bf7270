// Findings from a what-if run: whether the changed trades helped or hurt, and how
// much of the gain rests on a few removed trades.
import { readList, readNumber, readObject, translate, type Translate } from "./readers";
import type { Finding } from "./types";

export function diagnoseWhatIf(result: unknown, t: Translate = translate): Finding[] {
  if (result === null || result === undefined) return [];
  const r = readObject(result);
  const first = readObject(readList(r.scenarios)[0]);
  const diff = readObject(r.diff !== undefined && r.diff !== null ? r.diff : first.diff);
  const summary = readObject(
    r.summary !== undefined && r.summary !== null ? r.summary : first.summary,
  );
  const profitDelta = readNumber(diff.net_profit_delta);
  const ddDelta = readNumber(diff.max_drawdown_pct_delta);
  const removed = readNumber(summary.removed_trades);
  const removedProfit = readNumber(summary.removed_net_profit);
  const out: Finding[] = [];

  if (profitDelta !== undefined && ddDelta !== undefined && profitDelta > 0 && ddDelta < 0) {
    out.push({
      tone: "good",
      title: t("diagnosis.wi_good_title"),
      detail: t("diagnosis.wi_good_detail"),
    });
  } else if (
    (profitDelta !== undefined && profitDelta < 0) ||
    (ddDelta !== undefined && ddDelta > 0)
  ) {
    out.push({
      tone: "warn",
      title: t("diagnosis.wi_bad_title"),
      detail: t("diagnosis.wi_bad_detail"),
    });
  }
  if (removed !== undefined && removedProfit !== undefined && removed > 0 && removedProfit < 0) {
    out.push({
      tone: "info",
      title: t("diagnosis.wi_concentration_title"),
      detail: t("diagnosis.wi_concentration_detail", { n: Math.round(removed) }),
    });
  }
  if (out.length === 0) {
    out.push({
      tone: "info",
      title: t("diagnosis.no_strong_signal"),
      detail: t("diagnosis.wi_fallback"),
    });
  }
  return out;
}

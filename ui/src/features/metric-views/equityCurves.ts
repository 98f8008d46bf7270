// Which equity curve a chart shows, and the choices of a curve picker.
import { record, translate, type Metrics, type Translate } from "./readers";
import type { CurvePoint } from "./time";

export type CurveBasis = "account_path" | "report_original" | "standardized";
export type CurveChoice = "auto" | CurveBasis;

/** Preference of the automatic choice: the real cash path first, the standardised curve last. */
const AUTO_ORDER: readonly CurveBasis[] = ["account_path", "report_original", "standardized"];

export interface EquityCurve {
  key: CurveBasis;
  available: boolean;
  label?: unknown;
  basis?: unknown;
  initial_balance?: unknown;
  final_balance?: unknown;
  points: CurvePoint[];
  reason?: unknown;
  [field: string]: unknown;
}

export interface EquityCurveOption {
  key: CurveChoice;
  label: string;
  available: boolean;
  reason?: unknown;
}

const nonEmptyList = (v: unknown): v is CurvePoint[] => Array.isArray(v) && v.length > 0;

function curveOf(
  metrics: Metrics | null | undefined,
  basis: CurveBasis,
  t: Translate,
): EquityCurve | null {
  const entry = record(record(metrics?.equity_curves)?.[basis]);
  if (entry?.available === true && nonEmptyList(entry.points)) {
    return { ...entry, key: basis, available: true, points: entry.points };
  }
  if (basis === "standardized" && nonEmptyList(metrics?.equity_curve)) {
    return {
      key: "standardized",
      available: true,
      label: t("equity_curve.standardized"),
      basis: "analysis_initial_balance",
      initial_balance: metrics?.initial_balance,
      final_balance: metrics?.final_balance,
      points: metrics.equity_curve,
    };
  }
  return null;
}

export function selectEquityCurve(
  metrics: Metrics | null | undefined,
  choice: CurveChoice = "auto",
  t: Translate = translate,
): EquityCurve | null {
  if (choice !== "auto") {
    const chosen = curveOf(metrics, choice, t);
    if (chosen) return chosen;
  }
  for (const basis of AUTO_ORDER) {
    const curve = curveOf(metrics, basis, t);
    if (curve) return curve;
  }
  return null;
}

export function equityCurveLabel(
  curve: { key?: unknown; label?: unknown } | null | undefined,
  t: Translate = translate,
): string {
  if (!curve) return t("equity_curve.fallback");
  if (curve.key === "account_path") return t("equity_curve.account_path");
  // The engine words its labels in Simplified Chinese; the page names each basis by its key.
  if (curve.key === "report_original") return t("equity_curve.report_original");
  return t("equity_curve.standardized");
}

export function equityCurveOptions(
  metrics: Metrics | null | undefined,
  t: Translate = translate,
): EquityCurveOption[] {
  const options: EquityCurveOption[] = [
    {
      key: "auto",
      label: t("equity_curve.auto"),
      available: selectEquityCurve(metrics, "auto", t) !== null,
    },
  ];
  for (const basis of AUTO_ORDER) {
    const entry = record(record(metrics?.equity_curves)?.[basis]);
    const counted = curveOf(metrics, basis, t);
    const labelSource = entry ? { ...entry, key: basis } : counted;
    options.push({
      key: basis,
      label: equityCurveLabel(labelSource, t),
      available: counted !== null,
      reason: entry?.reason,
    });
  }
  return options;
}

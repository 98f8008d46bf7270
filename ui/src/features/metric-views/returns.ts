// The return views the engine gives (standardised, on the report's balance, cash-flow adjusted).
import { num, record, type Metrics } from "./readers";

export type ReturnViewKey = "standardized" | "report_initial" | "cashflow_adjusted";

/** The named return view's percentage when that view is available. */
export function returnView(metrics: Metrics | null | undefined, key: ReturnViewKey): number | null {
  const view = record(record(metrics?.return_views)?.[key]);
  return view?.available === true ? num(view.return_pct) : null;
}

// Which Sharpe ratio a page shows: the standardised one, or the report's where it applies.
import { num, record, type Metrics } from "./readers";

export function standardizedSharpe(metrics: Metrics | null | undefined): number | null {
  const views = record(metrics?.sharpe_views);
  return num(record(views?.standardized)?.value) ?? num(metrics?.sharpe);
}

export function reportSharpe(metrics: Metrics | null | undefined): number | null {
  const view = record(record(metrics?.sharpe_views)?.mt5_report);
  return view?.available === true ? num(view.value) : null;
}

export function reportSharpeApplies(metrics: Metrics | null | undefined): boolean {
  return record(record(metrics?.sharpe_views)?.mt5_report)?.applicable === true;
}

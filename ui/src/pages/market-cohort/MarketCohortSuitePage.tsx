// The market regime and entry cohort suite: its two tabs, each its own page.
import { suiteBySub } from "../../suites/suiteDefinitions";
import { SuitePage } from "../../suites/SuitePage";

const suite = suiteBySub("market-cohort")!;

export function MarketCohortSuitePage() {
  return <SuitePage suite={suite} />;
}

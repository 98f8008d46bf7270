// The strategy health suite: its four tabs, each its own page.
import { suiteBySub } from "../../suites/suiteDefinitions";
import { SuitePage } from "../../suites/SuitePage";

const suite = suiteBySub("meta-suite")!;

export function StrategyMetaSuitePage() {
  return <SuitePage suite={suite} />;
}

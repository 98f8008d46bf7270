// A daily suite as the view of its own sub-page: the suite's tabs, each its page.
import { SuitePage } from "../../suites/SuitePage";
import { suiteBySub } from "../../suites/suiteDefinitions";

export function DailySuite({ sub }: { sub: string }) {
  const suite = suiteBySub(sub);
  return suite ? <SuitePage key={sub} suite={suite} /> : null;
}

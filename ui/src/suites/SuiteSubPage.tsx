// The route view of one suite's sub-page.
import { SuitePage } from "./SuitePage";
import { suiteBySub } from "./suiteDefinitions";

/** The view of a suite's sub-page: its tabs, each its page. */
export function suiteSubPage(sub: string) {
  return function SuiteSubPage() {
    const suite = suiteBySub(sub);
    return suite ? <SuitePage key={sub} suite={suite} /> : null;
  };
}

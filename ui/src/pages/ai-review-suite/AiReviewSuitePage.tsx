// The AI review suite: the platform AI review (default tab) and the rule-based diagnosis.
import { SuitePage } from "../../suites/SuitePage";
import { suiteBySub } from "../../suites/suiteDefinitions";

export function AiReviewSuitePage() {
  const suite = suiteBySub("ai-suite");
  return suite ? <SuitePage suite={suite} /> : null;
}

// The daily execution suite as its sub-page's view.
import { DailySuite } from "../daily-kit";

export function ExecutionSuitePage() {
  return <DailySuite sub="execution" />;
}

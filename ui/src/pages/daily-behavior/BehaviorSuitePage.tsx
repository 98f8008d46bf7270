// The daily behaviour suite as its sub-page's view.
import { DailySuite } from "../daily-kit";

export function BehaviorSuitePage() {
  return <DailySuite sub="behavior" />;
}

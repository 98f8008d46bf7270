// The daily exposure suite as its sub-page's view.
import { DailySuite } from "../daily-kit";

export function ExposureSuitePage() {
  return <DailySuite sub="exposure" />;
}

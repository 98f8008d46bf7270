// The daily report suite: summary, rolling trend, top/worst trades and the monthly target.
import { DailySuite } from "../daily-kit";

export function DailyReportSuitePage() {
  return <DailySuite sub="report" />;
}

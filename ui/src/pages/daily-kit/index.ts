// The daily page kit: what the daily pages share.
export { DailyBarList, DailyScatterPlot, DailySparkline } from "./DailyCharts";
export { DailyChips, DailyControlBar, type DailyChipOption } from "./DailyChips";
export { DailyPage, dailyFrame, type DailyPageProps } from "./dailyFrame";
export { DailyVerdictBanner, type DailyVerdictBannerProps } from "./DailyVerdictBanner";
export {
  dailyNumber,
  formatDailyDuration,
  formatDailyMoney,
  formatDailyPct,
  formatDailySignedMoney,
} from "../../components/daily/dailyFormat";
export { barRows, scatterLayout, sparklinePoints } from "./dailyGeometry";
export { dailyNote, dailyNotes } from "./dailyNotes";
export { dailyEmptyView, dailyQualityItem } from "./dailyState";
export { DAILY_COLORS, pnlColor, verdictTone, type DailyTone } from "./dailyTone";
export {
  dailyArgs,
  dailyResourceKey,
  useDailyResource,
  type DailyResource,
  type DailyScope,
} from "./useDailyResource";

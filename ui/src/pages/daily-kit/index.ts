// The daily page kit: what the sixteen daily pages share.
export { DailyBarList, DailyScatterPlot, DailySparkline } from "./DailyCharts";
export { DailyChips, DailyControlBar, type DailyChipOption } from "./DailyChips";
export { DailyDataState, type DailyDataStateProps } from "./DailyDataState";
export { DailyVerdictBanner, type DailyVerdictBannerProps } from "./DailyVerdictBanner";
export {
  dailyNumber,
  formatDailyDuration,
  formatDailyMoney,
  formatDailyPct,
  formatDailySignedMoney,
} from "./dailyFormat";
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

// English texts shared by the daily pages.
const enDailyShared: Record<string, string> = {
  "daily_kit.calc_failed": "Calculation failed",
  "daily_kit.calculating": "Calculating…",
  "daily_kit.empty_default": "No data to analyze yet",
  "daily_kit.insufficient_data": "Not enough data",
  "daily_kit.no_scatter": "No scatter data to plot",
  "daily_kit.no_scope": "Select an account or scenario at the top, or import MT4/MT5 trades first.",
  "daily_kit.quality_detail":
    "Daily reports, trade calendar and behavior timeline use the current analysis scope{{filter}}. Margin and floating-position metrics may be estimated from closed trades.",
  "daily_kit.quality_detail_filter": " and project filters",
  "daily_kit.quality_label": "Calendar analysis",
  "daily_kit.unsupported": "The current data does not support this analysis",
};

export default enDailyShared;

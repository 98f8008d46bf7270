// English texts shared by the daily pages.
const enDailyShared: Record<string, string> = {
  "daily.shared.calc_failed": "Calculation failed",
  "daily.shared.calculating": "Calculating…",
  "daily.shared.empty_default": "No data to analyze yet",
  "daily.shared.insufficient_data": "Not enough data",
  "daily.shared.no_scatter": "No scatter data to plot",
  "daily.shared.no_scope":
    "Select an account or scenario at the top, or import MT4/MT5 trades first.",
  "daily.shared.quality_detail":
    "Daily reports, trade calendar and behavior timeline use the current analysis scope{{filter}}. Margin and floating-position metrics may be estimated from closed trades.",
  "daily.shared.quality_detail_filter": " and project filters",
  "daily.shared.quality_label": "Calendar analysis",
  "daily.shared.unsupported": "The current data does not support this analysis",
};

export default enDailyShared;

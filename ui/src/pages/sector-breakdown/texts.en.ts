// English texts of the sector breakdown page.
const p = "insights_plus.sector.";
const enSector: Record<string, string> = {
  [`${p}empty_no_scope`]: "Select an account or analysis project",
  [`${p}quality_label`]: "Sector portfolio",
  [`${p}quality_detail_project`]:
    "Only the sector performance of the {{n}} accounts in this project is counted, inheriting the project date range.",
  [`${p}quality_detail_single`]:
    "A single account forms one group at most; load an analysis project to compare groups.",
  [`${p}notice_title`]: "Portfolio scope",
  [`${p}notice_body`]:
    "Only the current account is counted. Group correlation and the diversification score need an analysis project with accounts in at least two groups.",
  [`${p}header_title`]: "Account grouping + portfolio analysis",
  [`${p}header_sub`]:
    "Assign a group to each account and check whether the portfolio is diversified enough",
  [`${p}diversification`]: "Diversification score",
  [`${p}editor_title`]: "Tag editor",
  [`${p}field_account`]: "Account",
  [`${p}select_account`]: "Select an account…",
  [`${p}field_sector`]: "Account group",
  [`${p}sector_ph`]: "e.g. Trend / Arbitrage / HFT",
  [`${p}field_color`]: "Color",
  [`${p}field_desc`]: "Description (optional)",
  [`${p}save`]: "Save",
  [`${p}current_sectors`]: "Groups in current scope ({{n}})",
  [`${p}empty_no_tags`]: "No tags assigned or not enough samples",
  [`${p}list_failed`]: "Failed to read group tags: {{err}}",
  [`${p}kpi_sectors`]: "Groups",
  [`${p}kpi_diversification`]: "Diversification score",
  [`${p}diversification_hint`]: "100 - |avg correlation| × 100",
  [`${p}kpi_best_sector`]: "Best group",
  [`${p}perf_title`]: "Performance by group",
  [`${p}col_sector`]: "Group",
  [`${p}col_accounts`]: "Accounts",
  [`${p}col_trades`]: "Trades",
  [`${p}col_net`]: "Net profit",
  [`${p}col_winrate`]: "Win rate",
  [`${p}col_pf`]: "Profit factor",
  [`${p}col_avg_lots`]: "Avg lots",
  [`${p}corr_title`]: "Group correlation matrix",
  [`${p}corr_hint`]: "Based on monthly returns; closer to 0 means more diversified",
};
export default enSector;

// English texts of the portfolio page.
const texts: Record<string, string> = {
  "portfolio.col_account": "Account",
  "portfolio.col_broker": "Broker",
  "portfolio.col_maxdd": "Max drawdown",
  "portfolio.col_net": "Net profit",
  "portfolio.col_sharpe": "Sharpe",
  "portfolio.col_trades": "Trades",
  "portfolio.col_winrate": "Win rate",
  "portfolio.corr_account": "Account",
  "portfolio.corr_insufficient": "Too few shared trading days to compute",
  "portfolio.corr_legend":
    "ρ near 1 means the accounts move together, near 0 that they diversify, negative that they move against each other; “—” means too few shared trading days.",
  "portfolio.corr_subtitle": "Pearson correlation of the accounts' daily returns",
  "portfolio.corr_title": "Account correlation matrix",
  "portfolio.curve_empty_desc": "The selected accounts have no equity curve data",
  "portfolio.curve_empty_title": "No combined curve yet",
  "portfolio.curve_subtitle": "Summed from the accounts' equity curves",
  "portfolio.curve_title": "Combined equity curve",
  "portfolio.empty_desc": "Import accounts to see the combined curve and the correlation matrix",
  "portfolio.empty_title": "No account data",
  "portfolio.load_failed": "The portfolio failed to load",
  "portfolio.loading": "Summing up the accounts…",
  "portfolio.notice_body":
    "Without an analysis project this page shows the current account only, so that no other account of the workspace slips into the result. For a multi-account portfolio, load a project with a fixed set of accounts and dates first.",
  "portfolio.notice_title": "Portfolio scope",
  "portfolio.q_label": "Portfolio accounts",
  "portfolio.q_none": "Select an account, or load an analysis project with several accounts.",
  "portfolio.q_project":
    "This page sums up the project's {{n}} accounts within the project's dates.",
  "portfolio.q_single":
    "The scope is a single account, shown alone; load an analysis project for a multi-account portfolio.",
  "portfolio.stat_accounts": "Accounts",
  "portfolio.stat_final_equity": "Final combined equity",
  "portfolio.stat_net": "Combined net profit",
  "portfolio.stat_trades": "Total trades",
};
export default texts;

// English texts of the account comparison page.
const enCompare: Record<string, string> = {
  "compare.account": "Account",
  "compare.best_pair": "Best mix candidate (lowest correlation)",
  "compare.corr_legend":
    "Red cells move together, blue cells move against each other; the deeper the colour, the stronger the link. Accounts that move together add little diversification.",
  "compare.corr_need_two_desc":
    "Choose at least two accounts above to see how their daily results move together.",
  "compare.corr_subtitle":
    "Pearson correlation of daily net results over the days any chosen account traded",
  "compare.corr_title": "Correlation Matrix",
  "compare.corr_unavailable_title": "Correlation unavailable for now",
  "compare.corr_value": "Correlation {{value}}",
  "compare.curves_base": "Start normalized to {{value}} — for cross-account curve comparison",
  "compare.curves_empty_desc": "None of the chosen accounts has trades in the selected range.",
  "compare.curves_empty_title": "No curves to plot yet",
  "compare.empty_desc_none": "Import at least one report to create an account to compare.",
  "compare.empty_desc_some": "Click the accounts above to add them to the comparison.",
  "compare.empty_title": "Select accounts to start comparing",
  "compare.load_failed": "Failed to load account comparison",
  "compare.loading": "Loading account comparison…",
  "compare.matrix_empty_desc": "The engine has not answered for the chosen accounts yet.",
  "compare.matrix_empty_title": "No comparison matrix yet",
  "compare.metric": "Metric",
  "compare.need_two": "Select at least 2 accounts",
  "compare.no_accounts": "No accounts available — import data first",
  "compare.no_project_accounts": "This scenario has no accounts to compare",
  "compare.quality_label": "Compared accounts",
  "compare.quality_none": "No account selected yet.",
  "compare.quality_project":
    "Uses the project's {{n}} accounts by default and inherits the project date range; each account uses its own balance basis.",
  "compare.quality_selected": "{{n}} accounts selected; each account uses its own balance basis.",
  "compare.reason_no_rho":
    "No correlation: one of the two accounts has daily results that do not vary",
  "compare.reload": "Reload",
  "compare.select_hint": "Click accounts to add or remove them",
  "compare.tab_curves": "Normalized Curves",
  "compare.tab_heatmap": "Correlation / Best Mix",
  "compare.tab_matrix": "KPI Matrix",
  "compare.title": "Multi-account comparison",
  "compare.worst_pair": "Highly homogeneous pair (highest correlation)",
};

export default enCompare;

// Texts of the currency exposure page.
const texts: Record<string, string> = {
  "insights_plus.currency.cluster_badge": "Cluster {{n}} · {{size}}",
  "insights_plus.currency.cluster_empty": "Not enough data",
  "insights_plus.currency.cluster_hint":
    "|r| > 0.6 auto-merged — reveals hidden same-direction risk",
  "insights_plus.currency.cluster_title": "Correlation clusters",
  "insights_plus.currency.col_currency": "Currency",
  "insights_plus.currency.col_direction": "Direction",
  "insights_plus.currency.col_long": "Long notional ({{currency}})",
  "insights_plus.currency.col_net": "Net exposure ({{currency}})",
  "insights_plus.currency.col_short": "Short notional ({{currency}})",
  "insights_plus.currency.empty_insufficient": "Not enough samples or no data",
  "insights_plus.currency.empty_no_scope": "Select an account or analysis project",
  "insights_plus.currency.highly_correlated": "⚠ Highly correlated",
  "insights_plus.currency.kpi_clusters": "Clusters",
  "insights_plus.currency.kpi_clusters_hint": "Highly correlated symbols merged",
  "insights_plus.currency.kpi_currencies": "Currencies involved",
  "insights_plus.currency.kpi_dominant": "Dominant currency",
  "insights_plus.currency.kpi_redundant": "Redundant clusters",
  "insights_plus.currency.kpi_redundant_hint": "Cluster size ≥ 2",
  "insights_plus.currency.ls_title": "Long/short breakdown",
  "insights_plus.currency.net_hint":
    "Sorted by |notional| in {{currency}}, green = net long / red = net short",
  "insights_plus.currency.net_long": "Net long",
  "insights_plus.currency.net_short": "Net short",
  "insights_plus.currency.net_title": "Net currency exposure",
  "insights_plus.currency.quality_detail":
    "Notional traded per currency in the account's currency at each trade's open price; it sums the traded volume, not the positions open at one time.",
  "insights_plus.currency.quality_label": "Notional exposure",
};

export default texts;

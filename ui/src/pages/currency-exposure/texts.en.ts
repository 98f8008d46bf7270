// Texts of the currency exposure page.
const texts: Record<string, string> = {
  "currency_exposure.cluster_badge": "Cluster {{n}} · {{size}}",
  "currency_exposure.cluster_empty": "Not enough data",
  "currency_exposure.cluster_hint": "|r| > 0.6 auto-merged — reveals hidden same-direction risk",
  "currency_exposure.cluster_title": "Correlation clusters",
  "currency_exposure.col_currency": "Currency",
  "currency_exposure.col_direction": "Direction",
  "currency_exposure.col_long": "Long notional ({{currency}})",
  "currency_exposure.col_net": "Net exposure ({{currency}})",
  "currency_exposure.col_short": "Short notional ({{currency}})",
  "currency_exposure.empty_insufficient": "Not enough samples or no data",
  "currency_exposure.empty_no_scope": "Select an account or analysis project",
  "currency_exposure.highly_correlated": "⚠ Highly correlated",
  "currency_exposure.kpi_clusters": "Clusters",
  "currency_exposure.kpi_clusters_hint": "Highly correlated symbols merged",
  "currency_exposure.kpi_currencies": "Currencies involved",
  "currency_exposure.kpi_dominant": "Dominant currency",
  "currency_exposure.kpi_redundant": "Redundant clusters",
  "currency_exposure.kpi_redundant_hint": "Cluster size ≥ 2",
  "currency_exposure.ls_title": "Long/short breakdown",
  "currency_exposure.net_hint":
    "Sorted by |notional| in {{currency}}, green = net long / red = net short",
  "currency_exposure.net_long": "Net long",
  "currency_exposure.net_short": "Net short",
  "currency_exposure.net_title": "Net currency exposure",
  "currency_exposure.quality_detail":
    "Notional traded per currency in the account's currency at each trade's open price; it sums the traded volume, not the positions open at one time.",
  "currency_exposure.quality_label": "Notional exposure",
};

export default texts;

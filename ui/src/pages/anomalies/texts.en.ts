// English texts of the anomaly detection.
const texts: Record<string, string> = {
  "anomalies.col_anomaly": "Anomaly",
  "anomalies.col_close_time": "Close time",
  "anomalies.col_lots": "Lots",
  "anomalies.col_pnl": "P/L",
  "anomalies.col_symbol": "Symbol",
  "anomalies.col_trade_id": "Trade ID",
  "anomalies.empty_desc":
    "With too few trades or an even distribution, anomaly detection may find nothing.",
  "anomalies.empty_title": "No anomalous trades can be identified",
  "anomalies.fail_title": "Anomaly detection failed",
  "anomalies.found_prefix": "Found",
  "anomalies.found_suffix": "anomalies",
  "anomalies.hint_iqr_mid": " suits outliers at the edges of the distribution; ",
  "anomalies.hint_zscore_suffix": " measures how far a single trade lies from the mean.",
  "anomalies.limited":
    "Showing the first {{shown}} of {{count}} anomalies ({{total}} trades in all)",
  "anomalies.loading": "Detecting anomalous trades…",
  "anomalies.no_account": "Select an account or an analysis project to detect anomalous trades.",
  "anomalies.none_this_dim": "No anomalies in this dimension",
  "anomalies.quality_detail_has":
    "Anomalies are picked by distribution thresholds; they are not trading errors and should be checked against the trade details.",
  "anomalies.quality_detail_none": "No clear anomalies at the current thresholds.",
  "anomalies.quality_label": "Statistical anomalies",
  "anomalies.tab_duration_desc": "Holding times that suddenly grow longer",
  "anomalies.tab_duration_label": "Duration jumps",
  "anomalies.tab_iqr_desc":
    "Trades far from the usual range at both ends of the profit distribution",
  "anomalies.tab_iqr_label": "Quartile outliers (IQR)",
  "anomalies.tab_size_desc": "Single trades larger than N times the average",
  "anomalies.tab_size_label": "Size jumps",
  "anomalies.tab_zscore_desc": "Extreme samples with |Z| > 3",
  "anomalies.tab_zscore_label": "Extreme deviation (Z-Score)",
};
export default texts;

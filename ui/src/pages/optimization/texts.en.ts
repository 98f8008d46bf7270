// English texts of the optimisation results page.
const enOptimization: Record<string, string> = {
  "optimization.analysis_of": "Analysis: {{name}}",
  "optimization.analyze": "Analyze",
  "optimization.btn_overfitting": "Aggregate IS/OOS degradation check",
  "optimization.btn_plateau": "Detect robust parameter zone",
  "optimization.btn_scatter": "Param vs KPI scatter / surface",
  "optimization.checking": "Checking…",
  "optimization.col_filename": "File name",
  "optimization.col_kpis": "KPI columns",
  "optimization.col_params": "Param columns",
  "optimization.col_rows": "Rows",
  "optimization.delete": "Delete",
  "optimization.delete_failed": "Delete failed: {{err}}",
  "optimization.detecting": "Detecting…",
  "optimization.failed": "Optimization analysis failed",
  "optimization.generating": "Generating…",
  "optimization.import": "+ Import optimization file",
  "optimization.import_failed": "Import failed: {{err}}",
  "optimization.import_invalid": "File cannot be imported",
  "optimization.imported": "Imported {{n}} parameter sets",
  "optimization.importing": "Importing…",
  "optimization.interval": "Range [{{p25}} ~ {{p75}}]",
  "optimization.kpi_best": "Highest sample KPI",
  "optimization.kpi_field": "KPI field",
  "optimization.kpi_field_ph": "e.g. Profit / Net Profit",
  "optimization.kpi_match": "Matching sets",
  "optimization.kpi_option": "{{key}} ({{col}})",
  "optimization.kpi_ratio": "Share",
  "optimization.kpi_threshold": "Threshold KPI",
  "optimization.loading_files": "Loading optimization files…",
  "optimization.no_data": "No data to analyze yet",
  "optimization.no_files": "No optimization files imported",
  "optimization.no_files_hint": "Supports MT4/MT5 optimization CSV exports and custom Excel tables",
  "optimization.none_ph": "— None —",
  "optimization.notice_p1":
    "Everything here describes the tester's past runs: the scatter and the parameter zone show how each ",
  "optimization.notice_p2":
    " varied across parameter sets. The degradation check compares only the aggregate means and the correlation of profit_is and profit_oos; it can neither prove overfitting nor forecast the future.",
  "optimization.notice_title": "Method boundary",
  "optimization.of_corr_note":
    "Row-level correlation of in-sample and out-of-sample results: {{corr}}. Near 1, sets that did well in sample also did well out of sample.",
  "optimization.of_deg_note":
    "The retention ratio is the out-of-sample mean divided by the in-sample mean over all parameter sets.",
  "optimization.of_degradation": "Aggregate OOS/IS retention ratio",
  "optimization.of_is_avg": "In-sample avg",
  "optimization.of_method_note":
    "Aggregate check only: it does not pick a parameter set and does not replace a walk-forward test.",
  "optimization.of_oos_avg": "Out-of-sample avg",
  "optimization.of_rating": "Aggregate result: ",
  "optimization.of_samples": "Samples",
  "optimization.of_unavailable":
    "Cannot run the aggregate IS/OOS degradation check yet. The file needs profit_is and profit_oos columns.",
  "optimization.param_x": "Parameter X",
  "optimization.param_y": "Parameter Y (optional)",
  "optimization.plateau_note":
    "Rows are ranked by the KPI and the top {{pct}}% kept; each parameter's median and quartiles over those rows are shown.",
  "optimization.plateau_reference_note":
    "A wide zone of good rows is more trustworthy than a single best row; use the median as a reference, not a promise.",
  "optimization.plateau_title": "Parameter distribution of the top {{pct}}% historical rows",
  "optimization.plateau_unavailable": "The parameter zone cannot be found for this file and KPI.",
  "optimization.rating_advice.inconclusive":
    "The in-sample mean is too close to zero for a ratio to mean anything; look at the correlation and the rows themselves.",
  "optimization.rating_advice.mild_overfitting":
    "Out-of-sample results fall somewhat short of in-sample ones; prefer parameters from a broad good zone.",
  "optimization.rating_advice.moderate_overfitting":
    "Out-of-sample results keep well under the in-sample level; test the chosen parameters walk-forward before trading them.",
  "optimization.rating_advice.robust":
    "In-sample and out-of-sample means are close; this still says nothing about future results.",
  "optimization.rating_advice.severe_overfitting":
    "Out-of-sample results keep little of the in-sample level; the sweep is likely fitting noise.",
  "optimization.rating_inconclusive": "Aggregate ratio is inconclusive",
  "optimization.rating_mild": "Mild aggregate OOS degradation",
  "optimization.rating_moderate": "Material aggregate OOS degradation",
  "optimization.rating_new": "New rating: {{rating}}",
  "optimization.rating_none": "No rating",
  "optimization.rating_robust": "Aggregate IS/OOS means are close",
  "optimization.rating_severe": "Severe aggregate OOS degradation",
  "optimization.reason_ratio": "No ratio: the in-sample mean is not positive or too close to zero",
  "optimization.recommend": "Top-sample median reference: ",
  "optimization.reload": "Reload file list",
  "optimization.scatter_body":
    "Each point is one parameter set of the file; green results are at or above zero, red below.",
  "optimization.scatter_failed": "Failed to load scatter",
  "optimization.scatter_points": "scatter",
  "optimization.scatter_surface": "surface",
  "optimization.scatter_title": "Parameter {{kind}}",
  "optimization.select_ph": "— Select —",
  "optimization.surface_corner": "{{y}} ↓ / {{x}} →",
  "optimization.surface_legend": "Green cells gain, red cells lose; range {{min}} to {{max}}.",
  "optimization.term_kpi": "KPI",
  "optimization.term_overfitting": "Aggregate IS/OOS degradation",
  "optimization.engine_no_rows": "The optimization file has no data rows",
  "optimization.engine_no_kpi":
    "The optimization file has no result column the engine recognizes (such as Profit)",
  "optimization.engine_no_params": "The optimization file has no parameter columns",
  "optimization.engine_legacy_xls":
    "Legacy Excel (.xls) files are not supported yet; save the file as .xlsx in Excel and import it again.",
};

export default enOptimization;

// English texts of the benchmark page.
const enBenchmark: Record<string, string> = {
  "benchmark.beta_aggressive": "More aggressive than benchmark",
  "benchmark.beta_conservative": "More conservative than benchmark",
  "benchmark.chart_title": "Cumulative return comparison (normalized to 100)",
  "benchmark.empty_desc": "The comparison appears here once the engine has answered.",
  "benchmark.empty_title": "No benchmark result yet",
  "benchmark.failed": "Benchmark comparison failed",
  "benchmark.flat_warning":
    "The zero-growth line is not market data: alpha here is simply the account's own annualized mean daily return, and beta cannot be measured against it.",
  "benchmark.gl_alpha_desc":
    " is the annualized return left after the part explained by the benchmark; ",
  "benchmark.gl_beta_desc": " is how strongly daily returns move with the benchmark; ",
  "benchmark.gl_ir_desc": " is annualized excess return per unit of tracking error.",
  "benchmark.gl_prefix": "Terms: ",
  "benchmark.kpi_alpha": "Alpha (annualized)",
  "benchmark.kpi_alpha_hint": "Annualized return beyond the benchmark's share",
  "benchmark.kpi_bench_annual": "Benchmark annualized",
  "benchmark.kpi_beta": "Beta",
  "benchmark.kpi_excess": "Excess return",
  "benchmark.kpi_ir": "Information ratio",
  "benchmark.kpi_ir_hint": "Above 0.5 is a fairly consistent edge",
  "benchmark.kpi_port_annual": "Portfolio annualized",
  "benchmark.kpi_te": "Tracking error",
  "benchmark.kpi_te_hint": "Annualized spread of daily excess returns",
  "benchmark.list_failed": "Failed to load benchmark list: {{err}}",
  "benchmark.loading": "Loading benchmark comparison…",
  "benchmark.n_days_flat": "{{n}} trading days · zero-growth reference line",
  "benchmark.n_days_real": "{{n}} trading days · real benchmark data",
  "benchmark.no_account": "Select an account or scenario first to run a benchmark comparison.",
  "benchmark.notice_p1": "Daily returns of the selection are set against the benchmark's: ",
  "benchmark.notice_p2": " is the annualized return beyond the benchmark, ",
  "benchmark.notice_p3": " its sensitivity to the benchmark and ",
  "benchmark.notice_p4":
    " the annualized spread of the difference. Returns are measured on the balance basis {{balance}}; 252 trading days make a year.",
  "benchmark.notice_title": "Calculation basis",
  "benchmark.q_detail":
    "The selection's daily returns are aligned with the benchmark's trading days.",
  "benchmark.q_label": "Benchmark alignment",
  "benchmark.reason_alpha": "The engine could not measure the excess return for this selection",
  "benchmark.reason_beta": "Undefined: the benchmark's daily returns do not vary",
  "benchmark.reason_ir": "Undefined: the daily excess return does not vary",
  "benchmark.series_account": "Account",
  "benchmark.series_benchmark": "Benchmark",
  "benchmark.source_default": "The engine did not say where the benchmark's data come from.",
  "benchmark.source_title": "Benchmark source",
  "benchmark.term_alpha": "alpha",
  "benchmark.term_beta": "beta",
  "benchmark.term_ir": "information ratio",
  "benchmark.term_tracking": "tracking error",
  "benchmark.unavailable": "Benchmark comparison cannot be computed for now",
  "benchmark.unavailable_default": "The selection has too few aligned trading days.",
  "benchmark.engine_flat_name": "Zero-growth reference line",
  "benchmark.engine_flat_note":
    "Zero-growth reference line: every trading day returns 0; this is not market data.",
  "benchmark.engine_two_days":
    "At least two aligned trading days are needed to compare with a benchmark",
  "benchmark.engine_equity_zero":
    "Equity fell to zero or below, so daily returns cannot be computed",
};

export default enBenchmark;

// The report formats the engine names in `source_type`.
export const SOURCE_TYPES = [
  "mt4_html",
  "mt5_html",
  "mt5_strategy_tester_html",
  "mt5_strategy_tester_xlsx",
  "mt5_tester_graph_csv",
  "mt5_xlsx",
  "fxblue_csv",
  "manual_csv",
  "sample",
  "ea_library",
] as const;

export const isSourceType = (s: string) => (SOURCE_TYPES as readonly string[]).includes(s);

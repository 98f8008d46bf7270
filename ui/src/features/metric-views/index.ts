// The metric views' one entry: readers of the core metrics that several pages share.
export * from "./annualization";
export * from "./drawdown";
export * from "./equityCurves";
export * from "./figureGaps";
export * from "./performanceSummary";
export * from "./returns";
export * from "./sharpe";
export * from "./tradingDays";
export type { Metrics, Translate } from "./readers";

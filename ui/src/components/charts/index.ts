export {
  arrayExtent,
  arrayMax,
  arrayMin,
  normalizeChartSeries,
  toChartTime,
  type ChartPoint,
} from "./chartData";
export { EquityCurveChart } from "./EquityCurveChart";
export { HistogramChart } from "./HistogramChart";
export { MonthlyHeatmap } from "./MonthlyHeatmap";
export { MultiLineChart, type LineSeriesInput } from "./MultiLineChart";

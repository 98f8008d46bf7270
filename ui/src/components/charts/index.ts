export {
  arrayExtent,
  arrayMax,
  arrayMin,
  normalizeChartSeries,
  toChartTime,
  type ChartPoint,
} from "./chartData";
export { EquityCurveChart, HistogramChart, MultiLineChart } from "./lazyCharts";
export { MonthlyHeatmap } from "./MonthlyHeatmap";
export type { LineSeriesInput } from "./MultiLineChart";

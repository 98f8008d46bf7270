// The chart kit's one entry: the heavy charts are loaded lazily behind it.
export {
  arrayExtent,
  arrayMax,
  arrayMin,
  normalizeChartSeries,
  toChartTime,
  type ChartPoint,
} from "./chartData";
export {
  chartCode,
  EquityCurveChart,
  HistogramChart,
  IndexLineChart,
  MultiLineChart,
} from "./lazyCharts";
export type { IndexLineSeries } from "./IndexLineChart";
export { MonthlyHeatmap } from "./MonthlyHeatmap";
export type { LineSeriesInput } from "./MultiLineChart";

// The canvas charts as the pages use them: the chart library is a chunk of its own, fetched when
// the first chart mounts, so the entry chunk carries none of it. Until it has arrived the chart's
// box stands empty at its final height, so nothing around it moves.
import type { ComponentType } from "react";
import { cx } from "../analysis/cx";
import { deferredView } from "../../lib/deferredView";
import type { EquityCurveChartProps } from "./EquityCurveChart";
import type { HistogramChartProps } from "./HistogramChart";
import type { IndexLineChartProps } from "./IndexLineChart";
import type { MultiLineChartProps } from "./MultiLineChart";

interface BoxProps {
  height?: number;
  className?: string;
}

// Drawn in place of a suspending view: a chart whose code arrives is drawn at once, not held
// back with the rest of the page by the reveal of suspended content.
function deferred<P extends BoxProps>(
  load: () => Promise<ComponentType<P>>,
  defaultHeight: number,
) {
  const Box = (props: P) => (
    <div
      className={cx("kv-chart-box", props.className)}
      style={{ height: props.height ?? defaultHeight }}
    />
  );
  return deferredView(load, Box);
}

const equityCurve = deferred<EquityCurveChartProps>(
  () => import("./EquityCurveChart").then((m) => m.EquityCurveChart),
  400,
);
const histogram = deferred<HistogramChartProps>(
  () => import("./HistogramChart").then((m) => m.HistogramChart),
  300,
);
const multiLine = deferred<MultiLineChartProps>(
  () => import("./MultiLineChart").then((m) => m.MultiLineChart),
  400,
);
const indexLine = deferred<IndexLineChartProps>(
  () => import("./IndexLineChart").then((m) => m.IndexLineChart),
  240,
);
export const EquityCurveChart = equityCurve.View;
export const HistogramChart = histogram.View;
export const MultiLineChart = multiLine.View;
export const IndexLineChart = indexLine.View;

/**
 * Each chart's code, fetched ahead (never fails): a page asks for its charts at the change of
 * address, so that their code does not leave only once its data has come and it first draws.
 */
export const chartCode = {
  equityCurve: equityCurve.load,
  histogram: histogram.load,
  multiLine: multiLine.load,
  indexLine: indexLine.load,
};

// The canvas charts as the pages use them: the chart library is a chunk of its own, fetched when
// the first chart mounts, so the entry chunk carries none of it. Until it has arrived the chart's
// box stands empty at its final height, so nothing around it moves.
import { lazy, Suspense, type ComponentType, type JSX } from "react";
import { cx } from "../analysis/cx";
import type { EquityCurveChartProps } from "./EquityCurveChart";
import type { HistogramChartProps } from "./HistogramChart";
import type { IndexLineChartProps } from "./IndexLineChart";
import type { MultiLineChartProps } from "./MultiLineChart";

interface BoxProps {
  height?: number;
  className?: string;
}

function deferred<P extends BoxProps>(
  load: () => Promise<ComponentType<P>>,
  defaultHeight: number,
): ComponentType<P> {
  const View = lazy(() => load().then((c) => ({ default: c })));
  return function DeferredChart(props: P) {
    const box = (
      <div
        className={cx("kv-chart-box", props.className)}
        style={{ height: props.height ?? defaultHeight }}
      />
    );
    return (
      <Suspense fallback={box}>
        <View {...(props as P & JSX.IntrinsicAttributes)} />
      </Suspense>
    );
  };
}

export const EquityCurveChart = deferred<EquityCurveChartProps>(
  () => import("./EquityCurveChart").then((m) => m.EquityCurveChart),
  400,
);
export const HistogramChart = deferred<HistogramChartProps>(
  () => import("./HistogramChart").then((m) => m.HistogramChart),
  300,
);
export const MultiLineChart = deferred<MultiLineChartProps>(
  () => import("./MultiLineChart").then((m) => m.MultiLineChart),
  400,
);
export const IndexLineChart = deferred<IndexLineChartProps>(
  () => import("./IndexLineChart").then((m) => m.IndexLineChart),
  240,
);

// The three small charts of the daily pages, drawn as plain SVG and rows.
import { t } from "../../i18n";
import { barRows, sparklinePoints, scatterLayout, SCATTER_MARGIN } from "./dailyGeometry";
import { DAILY_COLORS } from "./dailyTone";
import {
  axisTickTexts,
  axisValueText,
  niceTicks,
  type AxisKind,
} from "../../components/charts/axisFormat";

import { formatFixed } from "../../lib/format";
export interface DailySparklineProps {
  values: readonly unknown[];
  width?: number;
  height?: number;
  color?: string;
}

export function DailySparkline({
  values,
  width = 200,
  height = 40,
  color = DAILY_COLORS.blue,
}: DailySparklineProps) {
  const points = sparklinePoints(values, width, height);
  if (!points.length)
    return (
      <div className="text-xs text-text-muted" data-testid="daily-sparkline-empty">
        {t("daily_kit.insufficient_data")}
      </div>
    );
  return (
    <svg
      viewBox={`0 0 ${width} ${height}`}
      preserveAspectRatio="none"
      width="100%"
      height={40}
      data-testid="daily-sparkline"
      role="img"
    >
      <polyline
        points={points.map((p) => `${p.x},${p.y}`).join(" ")}
        fill="none"
        stroke={color}
        strokeWidth={1.5}
        vectorEffect="non-scaling-stroke"
      />
    </svg>
  );
}

export interface DailyBarListProps {
  data: readonly { label: string; value: number; color?: string }[];
  formatLabel?: (value: number) => string;
}

export function DailyBarList({ data, formatLabel }: DailyBarListProps) {
  if (!data.length) return null;
  return (
    <div className="space-y-1.5" data-testid="daily-bar-list">
      {barRows(data).map((row) => (
        <div key={row.label} className="flex items-center gap-2 text-xs">
          <span className="w-24 shrink-0 truncate text-text-secondary" title={row.label}>
            {row.label}
          </span>
          <div className="h-5 flex-1 rounded bg-bg-elevated">
            <div
              className="h-5 rounded"
              style={{ width: `${row.widthPct}%`, backgroundColor: row.color, opacity: 0.7 }}
            />
          </div>
          <span
            className={`w-20 shrink-0 text-right font-mono ${formatLabel || row.value >= 0 ? "" : "text-danger"}`}
          >
            {formatLabel ? formatLabel(row.value) : formatFixed(row.value, 0)}
          </span>
        </div>
      ))}
    </div>
  );
}

export interface DailyScatterPlotProps {
  points: readonly { x: number; y: number; color?: string }[];
  width?: number;
  height?: number;
  xLabel?: string;
  yLabel?: string;
  /** What each axis measures, for its tick labels. */
  xKind?: AxisKind;
  yKind?: AxisKind;
}

// Axis lines and texts take the theme's muted text colour (the SVG's `currentColor`), so they read
// on the light and the dark background alike.
export function DailyScatterPlot({
  points,
  width = 600,
  height = 280,
  xLabel = "x",
  yLabel = "y",
  xKind = "number",
  yKind = "number",
}: DailyScatterPlotProps) {
  const layout = scatterLayout(points, width, height);
  if (!layout)
    return (
      <div className="py-8 text-center text-xs text-text-muted" data-testid="daily-scatter-empty">
        {t("daily_kit.no_scatter")}
      </div>
    );
  const { left, top } = SCATTER_MARGIN;
  const bottomY = top + layout.plotHeight;
  const rightX = left + layout.plotWidth;
  const spanY = layout.maxY - layout.minY || 1;
  const yTicks = niceTicks(layout.minY, layout.maxY);
  const yTexts = axisTickTexts(yTicks, yKind);
  const yOf = (v: number) =>
    top + layout.plotHeight - ((v - layout.minY) / spanY) * layout.plotHeight;
  return (
    <svg
      viewBox={`0 0 ${width} ${height}`}
      preserveAspectRatio="xMidYMid meet"
      width="100%"
      className="text-text-muted"
      data-testid="daily-scatter"
      role="img"
    >
      <line x1={left} y1={top} x2={left} y2={bottomY} stroke="currentColor" strokeOpacity={0.4} />
      <line
        x1={left}
        y1={bottomY}
        x2={rightX}
        y2={bottomY}
        stroke="currentColor"
        strokeOpacity={0.4}
      />
      {layout.zeroY !== null ? (
        <line
          x1={left}
          y1={layout.zeroY}
          x2={rightX}
          y2={layout.zeroY}
          stroke="currentColor"
          strokeOpacity={0.6}
          strokeDasharray="3 3"
          data-testid="daily-scatter-zero"
        />
      ) : null}
      {layout.points.map((p, i) => (
        <circle key={i} cx={p.cx} cy={p.cy} r={2} fill={p.color} fillOpacity={0.6} />
      ))}
      <text
        x={left + layout.plotWidth / 2}
        y={height - 5}
        textAnchor="middle"
        fontSize={10}
        fill="currentColor"
      >
        {xLabel}
      </text>
      <text
        transform={`translate(12 ${top + layout.plotHeight / 2}) rotate(-90)`}
        textAnchor="middle"
        fontSize={10}
        fill="currentColor"
      >
        {yLabel}
      </text>
      {yTicks.map((v, i) => (
        <text
          key={v}
          x={left - 4}
          y={yOf(v) + 3}
          textAnchor="end"
          fontSize={9}
          fill="currentColor"
          data-tick-y={v}
        >
          {yTexts[i]}
        </text>
      ))}
      <text x={left} y={bottomY + 12} textAnchor="middle" fontSize={9} fill="currentColor">
        {axisValueText(layout.minX, xKind)}
      </text>
      <text x={rightX} y={bottomY + 12} textAnchor="middle" fontSize={9} fill="currentColor">
        {axisValueText(layout.maxX, xKind)}
      </text>
    </svg>
  );
}

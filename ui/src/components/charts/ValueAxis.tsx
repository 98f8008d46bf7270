// A drawing stretched to its box (an SVG with preserveAspectRatio "none") with a value axis: the
// tick labels stand in a column at the left in the theme's muted text colour, with a faint grid
// line across the plot at each tick. The drawing keeps its own scale; the axis is told the values
// at the plot's bottom and top edges.
import type { ReactNode } from "react";
import { cx } from "../analysis/cx";
import { axisTickTexts, niceTicks, type AxisKind } from "./axisFormat";

export interface ValueAxisProps {
  /** The values the drawing puts at its bottom and top edges. */
  domain: { bottom: number; top: number };
  kind: AxisKind;
  /** The box's height class, shared by the axis and the drawing ("h-48"). */
  heightClass: string;
  /** The drawing's own width and height (its viewBox), stretched to the plot. */
  viewBox: readonly [number, number];
  /** The drawing's shapes. */
  children: ReactNode;
  testId?: string;
  drawingTestId?: string;
  drawingClassName?: string;
}

export interface AxisTick {
  value: number;
  text: string;
  /** Distance from the top edge, in percent of the height. */
  offsetPct: number;
}

/** The ticks of an axis from `bottom` to `top`, placed as a drawing of that scale places them. */
export function axisTicks(bottom: number, top: number, kind: AxisKind): AxisTick[] {
  const values = niceTicks(bottom, top);
  const span = top - bottom;
  const texts = axisTickTexts(values, kind);
  return values.map((value, i) => ({
    value,
    text: texts[i],
    offsetPct: span === 0 ? 50 : ((top - value) / span) * 100,
  }));
}

export function ValueAxis({
  domain,
  kind,
  heightClass,
  viewBox,
  children,
  testId,
  drawingTestId,
  drawingClassName,
}: ValueAxisProps) {
  const ticks = axisTicks(domain.bottom, domain.top, kind);
  return (
    <div className={cx("flex w-full", heightClass)} data-testid={testId}>
      <div
        className="relative w-16 shrink-0 font-mono text-[10px] text-text-muted"
        data-axis="value"
        aria-hidden="true"
      >
        {ticks.map((t) => (
          <span
            key={t.value}
            className="absolute right-1.5 -translate-y-1/2 whitespace-nowrap tabular-nums"
            style={{ top: `${t.offsetPct}%` }}
            data-tick={t.value}
          >
            {t.text}
          </span>
        ))}
      </div>
      <div className="relative min-w-0 flex-1 border-l border-border-subtle">
        {ticks.map((t) => (
          <div
            key={t.value}
            className="pointer-events-none absolute inset-x-0 border-t border-border-subtle opacity-60"
            style={{ top: `${t.offsetPct}%` }}
          />
        ))}
        <svg
          viewBox={`0 0 ${viewBox[0]} ${viewBox[1]}`}
          preserveAspectRatio="none"
          className={cx("relative h-full w-full", drawingClassName)}
          role="img"
          data-testid={drawingTestId}
        >
          {children}
        </svg>
      </div>
    </div>
  );
}

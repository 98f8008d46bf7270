// The what-if block: a slider over the simulated stop-loss caps and a small drawing of each cap's
// change against the recorded history.
import { useEffect, useMemo, useState } from "react";
import { WandSparkles } from "lucide-react";
import type { SlCurveReply } from "../../api/decode";
import { t } from "../../i18n";
import { currencySymbol } from "../../lib/format";
import {
  bestPoint,
  capText,
  CURVE_BOUNDS,
  curveDrawing,
  finite,
  H,
  initialSelection,
  moneyText,
  W,
  type CurvePoint,
} from "./coachModel";
import { coachText } from "./coachPhrases";

import { formatFixed, signClass } from "../../lib/format";
function Tile({
  label,
  children,
  tone,
}: {
  label: string;
  children: React.ReactNode;
  tone?: string;
}) {
  return (
    <div className={`rounded border p-2 ${tone ?? "border-border-subtle"}`}>
      <div className="text-[11px] text-text-muted">{label}</div>
      <div className="font-mono text-sm font-semibold">{children}</div>
    </div>
  );
}

export function CoachWhatIf({ curve, points }: { curve: SlCurveReply; points: CurvePoint[] }) {
  const best = bestPoint(points, curve.best_is_monotonic_artifact);
  const start = initialSelection(points, best);
  const [selected, setSelected] = useState(start);
  useEffect(() => setSelected(start), [start]);
  const drawing = useMemo(() => curveDrawing(points), [points]);
  const i = Math.min(Math.max(0, selected), points.length - 1);
  const point = points[i];
  const delta = finite(point.delta_vs_original);
  const sim = finite(point.simulated_total_pnl);
  const gain = (delta ?? 0) > 0;
  const { left, right, top, bottom } = CURVE_BOUNDS;
  return (
    <section className="kv-card space-y-3 border border-accent/40 p-4" data-testid="coach-whatif">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="flex items-center gap-2 text-sm font-semibold">
          <WandSparkles className="h-4 w-4 text-accent" />
          {t("coach.whatif_title")}
        </h3>
        {best !== null && i === best ? (
          <span
            className="rounded-full border border-success/40 bg-success/10 px-2 py-0.5 text-[11px] text-success"
            data-testid="coach-best-badge"
          >
            {t("coach.in_sample_better")}
          </span>
        ) : null}
      </div>
      <div className="grid grid-cols-3 gap-2" data-testid="coach-whatif-tiles">
        <Tile label={t("coach.cur_sl")}>
          <span data-testid="coach-cur-sl">{capText(point.cap_per_lot)}</span>
        </Tile>
        <Tile label={t("coach.sim_pnl")}>
          <span className={signClass(sim)} data-testid="coach-sim-pnl">
            {moneyText(sim)}
          </span>
        </Tile>
        <Tile
          label={t("coach.vs_original")}
          tone={gain ? "border-success/40 bg-success/10" : undefined}
        >
          <span className={gain ? "text-success" : ""} data-testid="coach-vs-original">
            {moneyText(delta)}
          </span>
          <span className="text-[11px] font-normal">
            {" "}
            ({formatFixed(finite(point.delta_pct), 1)}%)
          </span>
        </Tile>
      </div>
      <svg
        viewBox={`0 0 ${W} ${H}`}
        preserveAspectRatio="none"
        className="block w-full"
        style={{ height: H }}
        data-testid="coach-curve"
        role="img"
        aria-label={t("coach.sl_distance", { currency: currencySymbol().trim() })}
      >
        <line
          x1={left}
          x2={right}
          y1={drawing.zeroY}
          y2={drawing.zeroY}
          stroke="var(--color-border-subtle)"
          strokeWidth={1}
          strokeDasharray="3 3"
        />
        <path d={drawing.area} fill="rgba(99,102,241,0.08)" />
        <path d={drawing.line} fill="none" stroke="var(--color-accent)" strokeWidth={1.5} />
        {best !== null ? (
          <circle
            cx={drawing.xs[best]}
            cy={drawing.ys[best]}
            r={3}
            fill="var(--color-success)"
            data-testid="coach-best-dot"
          />
        ) : null}
        <circle
          cx={drawing.xs[i]}
          cy={drawing.ys[i]}
          r={5}
          fill="var(--color-accent)"
          stroke="var(--color-bg-surface)"
          strokeWidth={2}
        />
        <line
          x1={drawing.xs[i]}
          x2={drawing.xs[i]}
          y1={top}
          y2={bottom}
          stroke="var(--color-accent)"
          strokeWidth={0.5}
          strokeOpacity={0.5}
          strokeDasharray="2 2"
        />
      </svg>
      <input
        type="range"
        min={0}
        max={points.length - 1}
        step={1}
        value={i}
        onChange={(e) => setSelected(Number(e.target.value))}
        className="w-full"
        aria-label={t("coach.sl_distance", { currency: currencySymbol().trim() })}
        data-testid="coach-slider"
      />
      <div className="flex justify-between text-[11px] text-text-muted">
        <span className="font-mono">{capText(curve.min_cap)}</span>
        <span>{t("coach.sl_distance", { currency: currencySymbol().trim() })}</span>
        <span className="font-mono">{capText(curve.max_cap)}</span>
      </div>
      {curve.method_note ? (
        <p className="text-[11px] text-text-muted" data-testid="coach-method-note">
          {coachText(curve.method_note)}
        </p>
      ) : null}
    </section>
  );
}

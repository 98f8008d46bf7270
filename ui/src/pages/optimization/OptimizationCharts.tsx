// The parameter-against-result scatter (one parameter) and surface table (two parameters) of an
// optimisation file, drawn from the engine's points and grid.
import { t } from "../../i18n";
import { formatNumber, formatFixed } from "../../lib/format";
import {
  extent,
  surfaceColour,
  surfaceValue,
  surfaceValues,
  ticks,
  type Scatter,
} from "./optimizationModel";

const W = 720;
const H = 280;
const M = { left: 50, right: 16, top: 12, bottom: 36 };

function NoData() {
  return <p className="py-6 text-center text-xs text-text-muted">{t("optimization.no_data")}</p>;
}

export function ScatterChart({ s }: { s: Scatter }) {
  if (s.points.length === 0) return <NoData />;
  const xs = extent(s.points.map((p) => p.x));
  const ys = extent(s.points.map((p) => p.kpi));
  const iw = W - M.left - M.right;
  const ih = H - M.top - M.bottom;
  const px = (x: number) => M.left + ((x - xs.lo) / xs.span) * iw;
  const py = (y: number) => M.top + ih - ((y - ys.lo) / ys.span) * ih;
  const tickText = { fontSize: 10, fill: "#94a3b8" };
  return (
    <svg
      viewBox={`0 0 ${W} ${H}`}
      width="100%"
      style={{ maxWidth: W }}
      role="img"
      data-testid="optimization-scatter"
    >
      <line x1={M.left} y1={M.top + ih} x2={M.left + iw} y2={M.top + ih} stroke="#475569" />
      <line x1={M.left} y1={M.top} x2={M.left} y2={M.top + ih} stroke="#475569" />
      {ticks(xs.lo, xs.lo + xs.span, 6).map((v, i) => (
        <text key={`x${i}`} x={px(v)} y={M.top + ih + 14} textAnchor="middle" {...tickText}>
          {formatFixed(v, 2)}
        </text>
      ))}
      {ticks(ys.lo, ys.lo + ys.span, 5).map((v, i) => (
        <text key={`y${i}`} x={M.left - 4} y={py(v) + 3} textAnchor="end" {...tickText}>
          {formatFixed(v, 0)}
        </text>
      ))}
      {s.points.map((p, i) => (
        <circle
          key={i}
          cx={px(p.x)}
          cy={py(p.kpi)}
          r={3}
          opacity={0.7}
          fill={p.kpi >= 0 ? "#10b981" : "#ef4444"}
        />
      ))}
      <text x={M.left + iw / 2} y={H - 4} textAnchor="middle" fontSize={11} fill="#94a3b8">
        {s.paramX}
      </text>
      <text
        x={12}
        y={M.top + ih / 2}
        textAnchor="middle"
        fontSize={11}
        fill="#94a3b8"
        transform={`rotate(-90 12 ${M.top + ih / 2})`}
      >
        {s.kpiField}
      </text>
    </svg>
  );
}

export function SurfaceTable({ s }: { s: Scatter }) {
  const values = surfaceValues(s);
  if (values.length === 0) return <NoData />;
  const { lo, hi, span } = extent(values);
  const px = s.paramX;
  const py = s.paramY ?? "";
  return (
    <div className="space-y-2">
      <div className="overflow-x-auto">
        <table className="text-[11px]" data-testid="optimization-surface">
          <thead>
            <tr>
              <th className="px-2 py-1 text-left font-normal text-text-muted">
                {t("optimization.surface_corner", { x: px, y: py })}
              </th>
              {s.xVals.map((x, i) => (
                <th key={i} className="px-2 py-1 font-mono font-normal text-text-muted">
                  {x}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {s.yVals.map((y, j) => (
              <tr key={j}>
                <th className="px-2 py-1 text-left font-mono font-normal text-text-muted">{y}</th>
                {s.xVals.map((x, i) => {
                  const v = surfaceValue(s.zVals, i, j);
                  return (
                    <td
                      key={i}
                      className="px-2 py-1 text-center font-mono"
                      style={{ backgroundColor: surfaceColour(v, lo, span) }}
                      title={`${px}=${x}, ${py}=${y}, ${s.kpiField}=${v === null ? "—" : formatFixed(v, 2)}`}
                    >
                      {v === null ? "—" : formatFixed(v, 0)}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="text-xs text-text-muted">
        {t("optimization.surface_legend", { min: formatNumber(lo, 2), max: formatNumber(hi, 2) })}
      </p>
    </div>
  );
}

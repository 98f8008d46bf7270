// The professional pages' two plots: lines over an ordinal axis (with the not-enough-data text
// when fewer than two finite values exist) and a heat table of a matrix of objectives.
import { IndexLineChart } from "../../components/charts";
import { countText, heatLevels } from "./professionalFormat";

const NOT_ENOUGH = "可绘制数据不足";

export interface ProfessionalLine {
  label: string;
  values: readonly unknown[];
  color: string;
}

export function ProfessionalLineChart({
  series,
  xValues,
  height = 240,
  ariaLabel,
}: {
  series: ProfessionalLine[];
  xValues?: readonly unknown[];
  height?: number;
  ariaLabel: string;
}) {
  const lines = series.map((s) => ({
    label: s.label,
    color: s.color,
    values: s.values.map((v) => (typeof v === "number" && Number.isFinite(v) ? v : null)),
  }));
  const finite = lines.reduce((n, s) => n + s.values.filter((v) => v !== null).length, 0);
  if (finite < 2) {
    return (
      <div
        className="flex items-center justify-center text-xs text-text-muted"
        style={{ height }}
        role="img"
        aria-label={ariaLabel}
        data-testid="professional-chart-empty"
      >
        {NOT_ENOUGH}
      </div>
    );
  }
  const n = Math.max(2, ...lines.map((s) => s.values.length));
  const labels = Array.from({ length: n }, (_, i) =>
    xValues && xValues.length > 0 ? countText(xValues[i], 2) : String(i + 1),
  );
  return (
    <div role="img" aria-label={ariaLabel} data-testid="professional-chart">
      <IndexLineChart series={lines} labels={labels} height={height} />
      <div className="mt-2 flex flex-wrap justify-center gap-4 text-[11px] text-text-muted">
        {lines.map((s) => (
          <span key={s.label} className="inline-flex items-center gap-1.5">
            <span className="inline-block h-0.5 w-4" style={{ background: s.color }} />
            {s.label}
          </span>
        ))}
      </div>
    </div>
  );
}

export function ProfessionalHeatTable({
  xValues,
  yValues,
  matrix,
  formatValue = (v: unknown) => countText(v, 2),
}: {
  xValues: readonly unknown[];
  yValues: readonly unknown[];
  matrix: readonly (readonly unknown[])[];
  formatValue?: (v: unknown) => string;
}) {
  const heat = heatLevels(matrix);
  return (
    <div className="overflow-x-auto">
      <table
        className="w-full border-collapse text-center font-mono text-xs"
        data-testid="heat-table"
      >
        <thead>
          <tr>
            <th className="p-1.5 text-text-muted">Y \ X</th>
            {xValues.map((x, c) => (
              <th key={c} className="p-1.5 text-text-muted">
                {countText(x, 2)}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {yValues.map((y, r) => (
            <tr key={r}>
              <th className="p-1.5 text-text-muted">{countText(y, 2)}</th>
              {xValues.map((x, c) => (
                <td
                  key={c}
                  className="border border-border-subtle p-1.5"
                  title={`X ${countText(x, 2)} · Y ${countText(y, 2)}`}
                  style={{
                    background: `rgba(99, 102, 241, ${(0.08 + 0.42 * (heat[r]?.[c] ?? 0)).toFixed(3)})`,
                  }}
                >
                  {formatValue(matrix[r]?.[c])}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

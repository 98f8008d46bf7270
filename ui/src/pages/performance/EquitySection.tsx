// The equity curve on the basis the user picks.
import { EquityCurveChart } from "../../components/charts";
import {
  equityCurveLabel,
  type EquityCurve,
  type EquityCurveOption,
} from "../../features/metric-views";
import { t } from "../../i18n";
import { formatCount } from "../../lib/format";
import type { CurveMode } from "./usePerformanceData";

export function EquitySection({
  curve,
  mode,
  options,
  onMode,
}: {
  curve: EquityCurve;
  mode: CurveMode;
  options: EquityCurveOption[];
  onMode: (mode: CurveMode) => void;
}) {
  return (
    <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
      <div className="mb-2 flex flex-wrap items-center gap-2">
        <h3 className="text-[13px] font-semibold">{t("performance.panel_equity")}</h3>
        <span className="text-xs text-text-muted">
          {t("performance.equity_points", {
            basis: equityCurveLabel(curve),
            n: formatCount(curve.points.length),
            count: curve.points.length,
          })}
        </span>
        <span className="flex-1" />
        <select
          className="h-7 rounded-md border border-border-default bg-bg-elevated px-2 text-xs"
          title={t("performance.equity_mode_title")}
          value={mode}
          onChange={(e) => onMode(e.target.value as CurveMode)}
        >
          {options.map((o) => (
            <option key={o.key} value={o.key} disabled={!o.available}>
              {o.label}
              {o.available ? "" : t("performance.equity_unavailable")}
            </option>
          ))}
        </select>
      </div>
      <p className="mb-2 text-[11px] text-text-muted">{t("performance.equity_notice")}</p>
      <EquityCurveChart data={curve.points} height={260} />
    </section>
  );
}

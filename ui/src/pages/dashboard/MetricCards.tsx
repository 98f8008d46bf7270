// The dashboard's key figures, and the strip of its three drawdown views.
import { t } from "../../i18n";
import { dashboardCards, drawdownStripItems } from "./cards";
import { stripValue } from "./dashboardModel";
import { toneClass } from "../performance/performanceFigures";

type Rec = Record<string, unknown>;

export function MetricCards({ metrics, loading }: { metrics: Rec | null; loading: boolean }) {
  return (
    <div className="grid grid-cols-2 gap-3 md:grid-cols-3 lg:grid-cols-4 xl:grid-cols-5">
      {dashboardCards(metrics).map((c, i) => (
        <div
          key={c.key}
          className="rounded-lg border border-border-subtle bg-bg-surface p-3"
          data-card={c.key}
        >
          <div className="text-[11px] tracking-wide text-text-muted uppercase">{t(c.labelKey)}</div>
          {loading ? (
            <div className="skeleton mt-2 h-6 w-3/4" />
          ) : (
            <div
              className={`mt-1 font-mono font-semibold tabular-nums ${i < 5 ? "text-xl" : "text-base"} ${toneClass(c.tone)}`}
              data-value
            >
              {c.value}
            </div>
          )}
          {c.sub && <div className="mt-0.5 text-[10px] text-text-muted">{c.sub}</div>}
        </div>
      ))}
    </div>
  );
}

export function DrawdownStrip({ metrics, preparing }: { metrics: Rec | null; preparing: boolean }) {
  return (
    <div className="flex flex-wrap items-center gap-2 text-xs" data-testid="dd-strip">
      <span className="text-text-muted">{t("dashboard.dd.summary_prefix")}</span>
      {drawdownStripItems(metrics).map((item, i) => {
        const shown = stripValue(item, preparing);
        const value = shown.key ? t(shown.key) : shown.value;
        return (
          <span
            key={item.key}
            className="flex items-center gap-1"
            title={`${t(item.shortKey)} ${value}`}
          >
            {i > 0 && <span className="text-text-muted">·</span>}
            <span>{t(item.shortKey)}</span>
            <span className={shown.className}>{value}</span>
          </span>
        );
      })}
    </div>
  );
}

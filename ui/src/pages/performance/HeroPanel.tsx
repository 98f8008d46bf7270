// The net profit in large, with the returns and yearly figures beside it.
import { formatCurrency, signClass } from "../../lib/format";
import type { performanceSummary } from "../../features/metric-views";
import { t } from "../../i18n";
import { annualizationNote, money, pctOrDash, ratio } from "./performanceFigures";
import { heroReturns, heroSize } from "./performanceModel";

type Rec = Record<string, unknown>;

function Line({ label, value, title }: { label: string; value: string; title?: string }) {
  return (
    <div className="flex justify-between" title={title}>
      <span className="text-text-muted">{label}</span>
      <span className="font-mono">{value}</span>
    </div>
  );
}

export function HeroPanel({
  metrics: m,
  summary,
}: {
  metrics: Rec;
  summary: ReturnType<typeof performanceSummary>;
}) {
  const net = formatCurrency(m.net_profit);
  const note = annualizationNote(summary);
  return (
    <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
      <div className="text-xs text-text-muted">{t("performance.hero_net")}</div>
      <div
        className={`font-mono font-bold ${signClass(Number(m.net_profit))}`}
        style={{ fontSize: heroSize(net) }}
        data-testid="hero-net"
      >
        {net}
      </div>
      <div className="mt-3 space-y-1 text-xs">
        {heroReturns(m, summary).map((r) => (
          <Line key={r.labelKey} label={t(r.labelKey)} value={r.value} title={t(r.titleKey)} />
        ))}
        <Line label={t("performance.hero_return_dd")} value={ratio(summary.returnDdRatio)} />
        <Line
          label={t("performance.hero_yearly_avg")}
          value={money(summary.yearlyAvgProfit)}
          title={note}
        />
        <Line
          label={t("performance.hero_cagr")}
          value={pctOrDash(summary.annualizedReturnPct)}
          title={note}
        />
      </div>
    </section>
  );
}

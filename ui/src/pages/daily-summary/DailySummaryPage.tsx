// The report of one calendar period: net result, trades, win rate and drawdown, the best and
// worst day and symbol, and the engine's highlights.
import { useState } from "react";
import { CalendarDays, TrendingDown, TrendingUp } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { DailySummaryReply } from "../../api/decode";
import { KpiCard } from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import {
  DAILY_COLORS,
  DailyChips,
  DailyControlBar,
  DailyPage,
  DailyVerdictBanner,
} from "../daily-kit";
import {
  dayExtremes,
  DEFAULT_PERIOD,
  noTradesText,
  SUMMARY_PERIODS,
  summaryArgs,
  summaryHeadline,
  summaryHighlights,
  summaryKpis,
  symbolExtremes,
  type Extreme,
  type SummaryPeriod,
} from "./dailySummaryModel";

function ExtremeBox({
  icon,
  title,
  item,
  color,
  testId,
}: {
  icon: React.ReactNode;
  title: string;
  item: Extreme;
  color: string;
  testId: string;
}) {
  return (
    <div className="kv-card flex items-center gap-3 p-3" data-testid={testId}>
      {icon}
      <div className="min-w-0 flex-1">
        <div className="text-xs text-text-muted">{title}</div>
        <div className="truncate text-sm">{item.name}</div>
      </div>
      <div className="font-mono text-sm font-semibold" style={{ color }} data-field="pnl">
        {item.pnl}
      </div>
    </div>
  );
}

// The best and the worst day or symbol side by side, each only when the model keeps it.
function ExtremePair({
  pair,
  kind,
}: {
  pair: { best: Extreme | null; worst: Extreme | null };
  kind: "day" | "symbol";
}) {
  if (!pair.best && !pair.worst) return null;
  return (
    <div className="grid gap-3 md:grid-cols-2">
      {pair.best ? (
        <ExtremeBox
          testId={`daily-summary-best-${kind}`}
          icon={<TrendingUp className="h-5 w-5 text-success" />}
          title={t(kind === "day" ? "daily_summary.best_day" : "daily_summary.best_symbol")}
          item={pair.best}
          color={DAILY_COLORS.green}
        />
      ) : null}
      {pair.worst ? (
        <ExtremeBox
          testId={`daily-summary-worst-${kind}`}
          icon={<TrendingDown className="h-5 w-5 text-danger" />}
          title={t(kind === "day" ? "daily_summary.worst_day" : "daily_summary.worst_symbol")}
          item={pair.worst}
          color={DAILY_COLORS.red}
        />
      ) : null}
    </div>
  );
}

function SummaryBody({ r }: { r: DailySummaryReply }) {
  const kpis = summaryKpis(r, t);
  const days = dayExtremes(r);
  const symbols = symbolExtremes(r);
  const highlights = summaryHighlights(r);
  const head = summaryHeadline(r);
  return (
    <div className="space-y-4" data-testid="daily-summary-body">
      {head.headline ? (
        <div className="rounded-lg border border-accent/30 bg-accent/5 p-3 text-sm">
          <div>
            {head.label ? (
              <span className="mr-2 font-semibold text-accent" data-testid="daily-summary-period">
                {head.label}
              </span>
            ) : null}
            <span data-testid="daily-summary-headline">{head.headline}</span>
          </div>
          {head.timezone ? (
            <div className="mt-1 text-xs text-text-muted">
              {t("daily_summary.period_basis", { timezone: head.timezone })}
            </div>
          ) : null}
        </div>
      ) : null}
      {kpis ? (
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-4" data-testid="daily-summary-kpis">
          {kpis.map((k) => (
            <div key={k.id} data-kpi={k.id}>
              <KpiCard label={k.label} value={k.value} hint={k.hint} tone={k.tone} />
            </div>
          ))}
        </div>
      ) : null}
      <ExtremePair pair={days} kind="day" />
      {highlights.length ? (
        <div className="kv-card p-3" data-testid="daily-summary-highlights">
          <div className="mb-1 text-sm font-semibold">{t("daily_summary.highlights")}</div>
          <ul className="list-disc space-y-0.5 pl-5 text-sm">
            {highlights.map((h, i) => (
              <li key={i}>{h}</li>
            ))}
          </ul>
        </div>
      ) : null}
      <ExtremePair pair={symbols} kind="symbol" />
      <DailyVerdictBanner verdict={noTradesText(r, t)} tone="neutral" />
    </div>
  );
}

export function DailySummaryPage() {
  const [period, setPeriod] = useState<SummaryPeriod>(DEFAULT_PERIOD);
  const { initialBalance } = useAnalysisBasis();
  return (
    <div className="space-y-4" data-testid="daily-summary-page">
      <DailyControlBar>
        <DailyChips
          testId="daily-summary-periods"
          value={period}
          onChange={setPeriod}
          prefix={<CalendarDays className="h-4 w-4 text-text-muted" aria-hidden="true" />}
          options={SUMMARY_PERIODS.map((p) => ({ value: p.value, label: t(p.labelKey) }))}
        />
      </DailyControlBar>
      <DailyPage
        name="daily-summary"
        load={(scope) => commandApi.dailySummary(...summaryArgs(scope, period, initialBalance))}
        deps={[period, initialBalance]}
      >
        {(r: DailySummaryReply) => <SummaryBody r={r} />}
      </DailyPage>
    </div>
  );
}

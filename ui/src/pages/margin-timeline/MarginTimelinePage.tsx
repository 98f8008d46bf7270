// The estimated margin usage over time at an assumed leverage: four usage cards, the usage
// curve against the 50 % and 80 % lines, and how the estimate is made.
import { commandApi } from "../../api/commandApi";
import type { DailyMarginReply } from "../../api/decode";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import {
  DAILY_COLORS,
  DailyChips,
  DailyControlBar,
  DailyPage,
  DailyVerdictBanner,
} from "../daily-kit";
import { KpiRow } from "../../components/daily/DailyParts";
import { useAssumedLeverage } from "./useAssumedLeverage";
import { CHART_H, CHART_W, LEVERAGES, marginChart, marginConfig, marginKpis } from "./marginModel";

const k = "margin_timeline.";

function MarginChartView({ timeline }: { timeline: unknown }) {
  const chart = marginChart(timeline);
  if (!chart)
    return <p className="py-8 text-center text-xs text-text-muted">{t(`${k}insufficient`)}</p>;
  const line = (y: number, color: string, opacity: number, label: string) => (
    <g data-line={label}>
      <line
        x1={0}
        x2={CHART_W}
        y1={y}
        y2={y}
        stroke={color}
        strokeOpacity={opacity}
        strokeDasharray="3 3"
      />
      <text x={4} y={y - 2} fill={color} fontSize={9}>
        {label}
      </text>
    </g>
  );
  return (
    <svg
      viewBox={`0 0 ${CHART_W} ${CHART_H}`}
      preserveAspectRatio="none"
      width="100%"
      height={CHART_H}
      data-testid="margin-chart"
      data-top={chart.top}
      role="img"
      aria-label={t(`${k}timeline_title`)}
    >
      {line(chart.line50, DAILY_COLORS.red, 0.4, "50%")}
      {line(chart.line80, DAILY_COLORS.amber, 0.5, "80%")}
      <polyline points={chart.points} fill="none" stroke={DAILY_COLORS.blue} strokeWidth={1.5} />
    </svg>
  );
}

function MarginBody({ data }: { data: DailyMarginReply }) {
  return (
    <div className="space-y-4" data-testid="margin-body">
      <DailyVerdictBanner
        verdict={data.verdict}
        verdictCode={data.verdict_code}
        advice={data.advice}
        adviceCode={data.advice_code}
      />
      <KpiRow
        testId="margin-kpis"
        className="grid-cols-2 lg:grid-cols-4"
        items={marginKpis(data, t)}
      />
      <div className="kv-card space-y-2 p-4" data-testid="margin-timeline">
        <div className="flex flex-wrap items-baseline justify-between gap-2">
          <h3 className="text-sm font-semibold">{t(`${k}timeline_title`)}</h3>
          <span className="font-mono text-xs text-text-muted" data-testid="margin-config">
            {marginConfig(data, t)}
          </span>
        </div>
        <MarginChartView timeline={data.timeline} />
        <div className="flex flex-wrap justify-between gap-2 text-xs text-text-muted">
          <span>{t(`${k}line_red`)}</span>
          <span>{t(`${k}line_orange`)}</span>
        </div>
      </div>
      <p className="rounded border border-info/30 bg-info/5 p-3 text-xs text-text-muted">
        <strong>{t(`${k}note_label`)}</strong>
        {t(`${k}note_body`)}
      </p>
    </div>
  );
}

export function MarginTimelinePage() {
  const basis = useAnalysisBasis();
  const [leverage, setLeverage] = useAssumedLeverage(basis.scopeKey, basis.leverage);
  const initialBalance = basis.initialBalance;
  return (
    <div className="space-y-4">
      <DailyControlBar>
        <DailyChips
          testId="margin-leverage"
          value={leverage}
          options={LEVERAGES.map((v) => ({ value: v, label: `1:${v}` }))}
          onChange={setLeverage}
          prefix={<span className="text-text-muted">{t(`${k}leverage_prefix`)}</span>}
        />
      </DailyControlBar>
      <DailyPage<DailyMarginReply>
        name="margin-timeline"
        load={(s) =>
          commandApi.dailyMarginTimeline(
            s.accountId,
            s.projectId,
            s.filter,
            leverage,
            initialBalance,
          )
        }
        deps={[leverage, initialBalance]}
      >
        {(data) => <MarginBody data={data} />}
      </DailyPage>
    </div>
  );
}

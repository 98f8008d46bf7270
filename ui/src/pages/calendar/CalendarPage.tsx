// The trade calendar: a month of daily results of the current account or scenario as a heat map,
// the month's summary, the trades of a chosen day and the economic events kept by hand.
import { useEffect, useMemo, useRef, useState } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import {
  decodeCalendarDaily,
  decodeDayTrades,
  type CalendarDay,
  type CalendarMonth,
  type YearMonth,
} from "../../api/decode/workspace";
import { figureOf, type Rec } from "../../api/decode/shape";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  useAnalysisResource,
} from "../../components/analysis";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { WEEKDAY_KEYS } from "../../i18n/engineLabels";
import {
  formatCurrency,
  formatPercentOrDash,
  formatPercentRaw,
  formatWholeCurrency,
  signClass,
} from "../../lib/format";
import { usePageWiring } from "../analysisPage";
import {
  automaticJump,
  calendarScopeKey,
  dateOf,
  dayBorder,
  daysInMonth,
  eventsByDate,
  heatBackground,
  largestAbsolute,
  leadingBlanks,
  monthTotals,
  monthValue,
  nextMonth,
  parseMonthValue,
  previousMonth,
  sameMonth,
} from "./calendarModel";
import { DayDialog, type DayDetail } from "./DayDialog";
import { Tile } from "./Tile";
import { EventsPanel } from "./EventsPanel";
import { useCalendarEvents } from "./useCalendarEvents";

const BORDER = {
  win: "border-green-500/60",
  loss: "border-red-500/60",
  neutral: "border-border-subtle",
};

interface DailyValue {
  scopeKey: string;
  month: CalendarMonth;
}

const monthTitle = (m: YearMonth) => t("calendar.month_label", { year: m.year, month: m.month });
const tone = (v: number) => signClass(v);

function Summary({ month }: { month: CalendarMonth }) {
  const s = month.summary;
  if (!s) return null;
  const totals = monthTotals(month.days);
  const dayNet = (v: unknown) => figureOf((v as Rec | null)?.net_profit);
  const best = dayNet(s.best_day);
  const worst = dayNet(s.worst_day);
  const money = (v: number | null) => (v === null ? "—" : formatCurrency(v));
  return (
    <div className="grid gap-2 sm:grid-cols-4 lg:grid-cols-7" data-testid="calendar-summary">
      <Tile
        label={t("calendar.sum_net")}
        value={formatCurrency(totals.net)}
        className={tone(totals.net)}
      />
      <Tile
        label={t("calendar.sum_days_trades")}
        value={t("calendar.sum_days_trades_val", {
          days: figureOf(s.total_trade_days) ?? 0,
          trades: totals.trades,
        })}
      />
      <Tile
        label={t("calendar.sum_day_winrate")}
        value={formatPercentOrDash(totals.dayWinRate, 1)}
      />
      <Tile
        label={t("calendar.sum_avg_day")}
        value={formatCurrency(totals.averageDay)}
        hint={t("calendar.sum_avg_day_hint", { days: totals.days })}
        className={tone(totals.averageDay)}
      />
      <Tile label={t("calendar.sum_win_days")} value={String(figureOf(s.winning_days) ?? 0)} />
      <Tile label={t("calendar.sum_loss_days")} value={String(figureOf(s.losing_days) ?? 0)} />
      <Tile label={t("calendar.sum_best_worst")} value={`${money(best)} / ${money(worst)}`} />
    </div>
  );
}

function Comparison({ eventDays, normalDays }: { eventDays: Rec; normalDays: Rec }) {
  const tiles = (r: Rec, keys: readonly string[]) => [
    <Tile key={keys[0]} label={t(keys[0])} value={String(figureOf(r.trade_count) ?? 0)} />,
    <Tile key={keys[1]} label={t(keys[1])} value={formatCurrency(figureOf(r.net_profit) ?? 0)} />,
    <Tile key={keys[2]} label={t(keys[2])} value={formatPercentOrDash(r.win_rate, 1)} />,
    <Tile key={keys[3]} label={t(keys[3])} value={formatCurrency(figureOf(r.avg_profit) ?? 0)} />,
  ];
  return (
    <section className="kv-card space-y-3 p-4" data-testid="calendar-comparison">
      <h3 className="text-sm font-semibold">{t("calendar.overlay_title")}</h3>
      <div className="grid gap-2 sm:grid-cols-4">
        {tiles(eventDays, [
          "calendar.ev_trades",
          "calendar.ev_net",
          "calendar.ev_winrate",
          "calendar.ev_avg",
        ])}
        {tiles(normalDays, [
          "calendar.normal_trades",
          "calendar.normal_net",
          "calendar.normal_winrate",
          "calendar.normal_avg",
        ])}
      </div>
    </section>
  );
}

export function CalendarPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const today = new Date();
  const [shown, setShown] = useState<YearMonth>({
    year: today.getFullYear(),
    month: today.getMonth() + 1,
  });
  const [jumpedFor, setJumpedFor] = useState<string | null>(null);
  const [userNavigated, setUserNavigated] = useState(false);
  const [detail, setDetail] = useState<DayDetail | null>(null);
  const [panelOpen, setPanelOpen] = useState(false);
  const scopeKey = calendarScopeKey(scope);

  const resource = useAnalysisResource<DailyValue>(
    "calendar.daily",
    async (s) => ({
      scopeKey: calendarScopeKey(s),
      month: decodeCalendarDaily(
        await commandApi.getCalendarDaily(
          s.accountId,
          s.projectId,
          s.filter,
          shown.year,
          shown.month,
        ),
      ),
    }),
    { deps: [shown.year, shown.month] },
  );
  const events = useCalendarEvents(scope);
  const month = resource.data?.scopeKey === scopeKey ? resource.data.month : null;

  const lastKey = useRef(scopeKey);
  useEffect(() => {
    if (lastKey.current === scopeKey) return;
    lastKey.current = scopeKey;
    setJumpedFor(null);
    setUserNavigated(false);
  }, [scopeKey]);

  useEffect(() => {
    const jump = automaticJump({
      hasAnswer: month !== null,
      hasScope: scope.hasScope,
      latest: month?.months[0] ?? null,
      displayed: shown,
      userNavigated,
      jumpedFor,
      scopeKey,
    });
    if (jump.record) setJumpedFor(scopeKey);
    if (jump.target) setShown(jump.target);
  }, [month, scope.hasScope, shown, userNavigated, jumpedFor, scopeKey]);

  const byDate = useMemo(() => new Map((month?.days ?? []).map((d) => [d.date, d])), [month]);
  const eventMap = useMemo(() => eventsByDate(events.answer.events), [events.answer.events]);
  const largest = useMemo(() => largestAbsolute(month?.days ?? []), [month]);

  const go = (m: YearMonth) => {
    setUserNavigated(true);
    setShown(m);
  };
  const latest = month?.months[0] ?? null;

  const openDay = async (date: string) => {
    if (!scope.hasScope) return;
    try {
      const answer = decodeDayTrades(
        await commandApi.getCalendarDayTrades(date, scope.accountId, scope.projectId, scope.filter),
      );
      setDetail({ date, ...answer, events: eventMap.get(date) ?? [] });
    } catch (e) {
      toast.error(t("calendar.toast_day_failed", { err: errorText(e) }));
    }
  };

  const cell = (n: number) => {
    const date = dateOf(shown, n);
    const rec: CalendarDay | undefined = byDate.get(date);
    const dayEvents = eventMap.get(date) ?? [];
    const clickable = rec !== undefined || dayEvents.length > 0;
    return (
      <button
        key={date}
        type="button"
        disabled={!clickable}
        onClick={() => void openDay(date)}
        data-date={date}
        className={`flex min-h-[84px] flex-col rounded-lg border p-1.5 text-left text-[11px] ${rec ? BORDER[dayBorder(rec.colorClass)] : "border-border-subtle"} ${clickable ? "hover:ring-1 hover:ring-accent" : "opacity-70"}`}
        style={rec ? { background: heatBackground(rec.netProfit, largest) } : undefined}
      >
        <div className="flex items-center justify-between">
          <span className="font-semibold">{n}</span>
          {dayEvents.length > 0 && (
            <span
              className="rounded bg-amber-500/20 px-1 text-[10px] text-amber-600"
              title={dayEvents.map((e) => e.event).join(" / ") || t("calendar.th_event")}
            >
              {dayEvents.length}
            </span>
          )}
        </div>
        {rec ? (
          <>
            <span className={`mt-1 font-mono font-semibold ${tone(rec.netProfit)}`}>
              {formatWholeCurrency(rec.netProfit, { showPlus: true })}
            </span>
            <span className="text-text-muted">{t("calendar.trades_n", { n: rec.tradeCount })}</span>
            <span className="text-text-muted">{formatPercentRaw(rec.winRate, 0)}</span>
          </>
        ) : (
          <span className="mt-1 text-text-muted">
            {dayEvents.length > 0
              ? t("calendar.events_count", { n: dayEvents.length })
              : t("calendar.no_trade")}
          </span>
        )}
      </button>
    );
  };

  const grid = (month: CalendarMonth) => {
    return (
      <>
        {month.days.length === 0 && latest && (
          <p className="text-xs text-text-muted" data-testid="calendar-empty-month">
            {t("calendar.empty_month_prefix")}
            <button type="button" className="mx-1 text-accent underline" onClick={() => go(latest)}>
              {monthTitle(latest)}
            </button>
            {t("calendar.empty_month_suffix")}
          </p>
        )}
        <div className="grid grid-cols-7 gap-1" data-testid="calendar-grid">
          {WEEKDAY_KEYS.map((k) => (
            <div key={k} className="py-1 text-center text-xs text-text-muted">
              {t(k)}
            </div>
          ))}
          {Array.from({ length: leadingBlanks(shown) }, (_, i) => (
            <div key={`blank-${i}`} />
          ))}
          {Array.from({ length: daysInMonth(shown) }, (_, i) => cell(i + 1))}
        </div>
        <Summary month={month} />
      </>
    );
  };

  const { eventDays, normalDays } = events.answer;
  return (
    <AnalysisPageFrame<CalendarMonth>
      scope={scope}
      resource={{
        data: month,
        error: resource.error,
        refreshing: resource.refreshing,
        remoteError: resource.remoteError,
      }}
      chrome="always"
      testId="calendar-page"
      noScope={{ description: t("calendar.no_account") }}
      quality={{
        basis: wiring.basis,
        items: [
          {
            label: t("calendar.q_label"),
            level: month && month.days.length > 0 ? "ok" : "info",
            detail: t("calendar.q_detail"),
          },
        ],
      }}
      refresh
      before={
        <>
          <AnalysisNotice title={t("calendar.notice_title")} tone="info">
            {t("calendar.notice_body")}
          </AnalysisNotice>
          <div className="flex flex-wrap items-center gap-2">
            <Button size="sm" variant="outline" onClick={() => go(previousMonth(shown))}>
              {t("calendar.prev_month")}
            </Button>
            <span
              className="min-w-[7rem] text-center text-sm font-semibold"
              data-testid="calendar-month"
            >
              {monthTitle(shown)}
            </span>
            <Button size="sm" variant="outline" onClick={() => go(nextMonth(shown))}>
              {t("calendar.next_month")}
            </Button>
            {month && month.months.length > 0 && (
              <>
                <select
                  className="h-8 rounded border border-border-default bg-bg-elevated px-2 text-sm"
                  value={monthValue(shown)}
                  onChange={(e) => {
                    const m = parseMonthValue(e.target.value);
                    if (m) go(m);
                  }}
                  name="calendar-month"
                >
                  {!month.months.some((m) => sameMonth(m, shown)) && (
                    <option value={monthValue(shown)}>{monthTitle(shown)}</option>
                  )}
                  {month.months.map((m) => (
                    <option key={monthValue(m)} value={monthValue(m)}>
                      {monthTitle(m)}
                    </option>
                  ))}
                </select>
                {latest && !sameMonth(latest, shown) && (
                  <Button size="sm" variant="ghost" onClick={() => go(latest)}>
                    {t("calendar.jump_latest")}
                  </Button>
                )}
              </>
            )}
            <Button
              size="sm"
              variant={panelOpen ? "default" : "outline"}
              className="ml-auto"
              onClick={() => setPanelOpen((o) => !o)}
              data-testid="calendar-events-toggle"
            >
              {t("calendar.events_btn", { n: events.answer.events.length })}
            </Button>
          </div>
          {panelOpen && <EventsPanel v={events} />}
        </>
      }
      loadingText={t("calendar.loading")}
      heights={{ noScope: 400, loading: 140, error: 220 }}
      errorTitle={t("calendar.load_failed")}
      after={
        <>
          {events.answer.available && eventDays && normalDays && (
            <Comparison eventDays={eventDays} normalDays={normalDays} />
          )}
          <DayDialog detail={detail} onClose={() => setDetail(null)} />
        </>
      }
    >
      {grid}
    </AnalysisPageFrame>
  );
}

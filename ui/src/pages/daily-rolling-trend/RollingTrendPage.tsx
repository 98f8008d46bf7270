// The last 30 and 90 days side by side: net result, win rate, risk/reward, the change against
// the window before, and the cumulative curve within the window.
import { commandApi } from "../../api/commandApi";
import type { DailyRollingTrendReply } from "../../api/decode";
import { KpiCard } from "../../components/analysis";
import { t } from "../../i18n";
import { dailyArgs, DailyPage, DailySparkline } from "../daily-kit";
import { windowCards } from "./rollingTrendModel";

function TrendBody({ r }: { r: DailyRollingTrendReply }) {
  return (
    <div className="grid gap-4 lg:grid-cols-2" data-testid="daily-rolling-body">
      {windowCards(r, t).map((w) => (
        <section key={w.key} className="kv-card space-y-3 p-4" data-testid="daily-rolling-window">
          <div className="flex items-baseline justify-between">
            <h3 className="text-sm font-semibold">{w.title}</h3>
            <span className="text-xs text-text-muted" data-field="count">
              {w.count}
            </span>
          </div>
          <div className="grid grid-cols-3 gap-2">
            <div data-kpi="net_pnl">
              <KpiCard
                size="sm"
                label={t("daily_rolling_trend.net_pnl")}
                value={w.net.value}
                tone={w.net.tone}
              />
            </div>
            <div data-kpi="win_rate">
              <KpiCard size="sm" label={t("daily_rolling_trend.win_rate")} value={w.winRate} />
            </div>
            <div data-kpi="rr">
              <KpiCard size="sm" label={t("daily_rolling_trend.rr")} value={w.rr} />
            </div>
          </div>
          <div className="flex items-center justify-between text-xs">
            <span className="text-text-muted">{t("daily_rolling_trend.equity_label")}</span>
            <span
              data-field="vs_prev"
              className={w.vsPrev.color ? "font-mono" : "font-mono text-text-muted"}
              style={w.vsPrev.color ? { color: w.vsPrev.color } : undefined}
            >
              {w.vsPrev.text}
            </span>
          </div>
          {w.spark ? (
            <DailySparkline values={w.spark} color={w.sparkColor} />
          ) : (
            <div className="text-xs text-text-muted">{t("daily_rolling_trend.insufficient")}</div>
          )}
        </section>
      ))}
    </div>
  );
}

export function RollingTrendPage() {
  return (
    <div className="space-y-4" data-testid="daily-rolling-page">
      <DailyPage
        name="rolling-trend"
        load={(scope) => commandApi.dailyRollingTrend(...dailyArgs(scope))}
      >
        {(r: DailyRollingTrendReply) => <TrendBody r={r} />}
      </DailyPage>
    </div>
  );
}

// The six behaviour cards of the psychology diagnosis, each from its section of the summary.
import { BatteryLow, CalendarDays, Clock, Flame, ShieldX } from "lucide-react";
import type { PsychologySection, PsychologySummaryReply } from "../../api/decode";
import { displayLocale, t } from "../../i18n";
import { formatMoment } from "../../lib/format";
import {
  duration,
  factorTone,
  figure,
  finite,
  gapTone,
  list,
  pct,
  rateBars,
  signedDollars,
} from "./psychologyModel";
import { Pill, SectionCard, StatTile } from "./PsychologyParts";
import { psychologyText } from "./psychologyPhrases";

type Obj = Record<string, unknown>;
const TRADES = () => t("psychology.suffix_trades");
const text = (v: unknown) => (typeof v === "string" && v ? psychologyText(v) : "");
const Advice = ({ value }: { value: unknown }) =>
  text(value) ? <p className="text-xs text-text-secondary">{text(value)}</p> : null;

function Samples({ samples }: { samples: Obj[] }) {
  const locale = displayLocale();
  return (
    <div className="rounded border border-border-subtle" data-testid="psy-samples">
      <div className="border-b border-border-subtle px-2 py-1 text-xs font-semibold">
        {t("psychology.samples_title")}
      </div>
      <div className="max-h-[180px] overflow-y-auto">
        <table className="w-full text-[11px]">
          <thead className="text-text-muted">
            <tr>
              {[
                "hdr_id",
                "hdr_time",
                "hdr_prev_loss",
                "hdr_pos_change",
                "hdr_gap",
                "hdr_this_pnl",
              ].map((k) => (
                <th key={k} className="px-2 py-1 text-left font-normal">
                  {t(`psychology.${k}`)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {samples.map((s, i) => (
              <tr key={i} className="border-t border-border-subtle font-mono">
                <td className="px-2 py-1">#{String(s.trade_id ?? "")}</td>
                <td className="px-2 py-1">{formatMoment(s.open_time, locale)}</td>
                <td className="px-2 py-1">
                  {t("psychology.sample_loss", { v: signedDollars(s.prev_loss) })}
                </td>
                <td className="px-2 py-1">
                  {t("psychology.sample_lots", {
                    from: figure(s.prev_lots, 2),
                    to: figure(s.this_lots, 2),
                  })}
                </td>
                <td className="px-2 py-1">
                  {t("psychology.sample_minutes", { v: figure(s.gap_minutes, 1) })}
                </td>
                <td className={`px-2 py-1 ${(finite(s.this_pnl) ?? 0) < 0 ? "text-danger" : ""}`}>
                  {signedDollars(s.this_pnl)}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}

const Grid = ({ children }: { children: React.ReactNode }) => (
  <div className="grid grid-cols-2 gap-2">{children}</div>
);

function Revenge({ s }: { s: PsychologySection }) {
  const samples = list(s.samples);
  return (
    <>
      <Grid>
        <StatTile
          id="hits"
          label={t("psychology.stat_hits")}
          value={figure(s.count, 0, TRADES())}
        />
        <StatTile
          id="ratio"
          label={t("psychology.stat_ratio")}
          value={figure(finite(s.ratio) === null ? null : (s.ratio as number) * 100, 2, "%")}
        />
        <StatTile
          id="revenge_wr"
          label={t("psychology.stat_revenge_wr")}
          value={pct(s.win_rate_revenge)}
        />
        <StatTile
          id="overall_wr"
          label={t("psychology.stat_overall_wr")}
          value={pct(s.win_rate_overall)}
        />
        <StatTile
          id="wr_gap"
          label={t("psychology.stat_wr_gap")}
          value={pct(s.edge_loss_pct)}
          tone={gapTone(s.edge_loss_pct)}
        />
        <StatTile
          id="avg_pnl"
          label={t("psychology.stat_avg_pnl_revenge")}
          value={signedDollars(s.avg_pnl_revenge, 1)}
        />
      </Grid>
      {samples.length > 0 ? <Samples samples={samples} /> : null}
    </>
  );
}

function Overconfidence({ s }: { s: PsychologySection }) {
  return (
    <Grid>
      <StatTile id="hits" label={t("psychology.stat_hits")} value={figure(s.count, 0, TRADES())} />
      <StatTile
        id="ratio"
        label={t("psychology.stat_ratio")}
        value={figure(finite(s.ratio) === null ? null : (s.ratio as number) * 100, 2, "%")}
      />
      <StatTile id="after_wr" label={t("psychology.stat_after_wr")} value={pct(s.win_rate_after)} />
      <StatTile
        id="overall_wr"
        label={t("psychology.stat_overall_wr")}
        value={pct(s.win_rate_overall)}
      />
      <StatTile
        id="wr_gap"
        label={t("psychology.stat_wr_gap")}
        value={pct(s.edge_loss_pct)}
        tone={gapTone(s.edge_loss_pct)}
      />
      <StatTile
        id="avg_pnl"
        label={t("psychology.stat_avg_pnl_after")}
        value={signedDollars(s.avg_pnl_after, 1)}
      />
    </Grid>
  );
}

function LossAversion({ s }: { s: PsychologySection }) {
  const tone = factorTone(s.hold_loser_factor_median);
  return (
    <Grid>
      <StatTile
        id="winners"
        label={t("psychology.stat_winner_count")}
        value={figure(s.winner_count, 0, TRADES())}
      />
      <StatTile
        id="losers"
        label={t("psychology.stat_loser_count")}
        value={figure(s.loser_count, 0, TRADES())}
      />
      <StatTile
        id="winner_hold"
        label={t("psychology.stat_winner_hold")}
        value={duration(s.avg_winner_minutes)}
      />
      <StatTile
        id="loser_hold"
        label={t("psychology.stat_loser_hold")}
        value={duration(s.avg_loser_minutes)}
      />
      <StatTile
        id="median_factor"
        label={t("psychology.stat_median_factor")}
        value={figure(finite(s.hold_loser_factor_median) ?? 0, 2, "×")}
        tone={tone}
      />
      <StatTile
        id="avg_factor"
        label={t("psychology.stat_avg_factor")}
        value={figure(s.hold_loser_factor_avg, 2, "×")}
        tone={tone}
      />
      <div className="col-span-2">
        <Advice value={s.advice} />
      </div>
    </Grid>
  );
}

function Cooling({ s }: { s: PsychologySection }) {
  const buckets = list(s.buckets);
  const widths = rateBars(buckets);
  return (
    <div className="space-y-2" data-testid="psy-cooling">
      {buckets.map((b, i) => (
        <div key={i} className="space-y-1 text-xs">
          <div className="flex justify-between gap-2">
            <span className="font-mono text-text-muted">{psychologyText(b.label)}</span>
            <span>
              {t("psychology.bucket_count_wr", { count: figure(b.count, 0), wr: pct(b.win_rate) })}
            </span>
          </div>
          <div className="h-1 rounded bg-bg-elevated">
            <div className="h-1 rounded bg-accent" style={{ width: `${widths[i]}%` }} />
          </div>
        </div>
      ))}
      <Advice value={s.advice} />
    </div>
  );
}

function HourBox({ label, group }: { label: string; group: unknown }) {
  const g = group && typeof group === "object" ? (group as Obj) : null;
  return (
    <div className="rounded border border-border-subtle p-2 text-xs">
      <div className="text-text-muted">{label}</div>
      <div className="font-mono">
        {g ? t("psychology.wr_count", { wr: pct(g.win_rate), count: figure(g.count, 0) }) : "—"}
      </div>
    </div>
  );
}

function Fatigue({ s }: { s: PsychologySection }) {
  return (
    <div className="space-y-2">
      <div className="text-xs text-text-muted">{t("psychology.intraday_title")}</div>
      <div className="grid grid-cols-5 gap-1" data-testid="psy-intraday">
        {list(s.intraday_buckets).map((b, i) => (
          <div key={i} className="rounded border border-border-subtle p-1 text-center text-[11px]">
            <div className="text-text-muted">{psychologyText(b.label)}</div>
            <div className="font-mono font-semibold">{pct(b.win_rate, 0)}</div>
            <div className="text-text-muted">{figure(b.count, 0)}</div>
          </div>
        ))}
      </div>
      <div className="grid grid-cols-2 gap-2">
        <HourBox label={t("psychology.late_night")} group={s.late_night} />
        <HourBox label={t("psychology.other_hours")} group={s.other_hours} />
      </div>
      <StatTile
        id="corr"
        label={t("psychology.stat_corr")}
        value={figure(s.daily_count_pnl_corr, 2)}
      />
      <Advice value={s.fatigue_signal} />
      <Advice value={s.late_signal} />
    </div>
  );
}

function Weekly({ s }: { s: PsychologySection }) {
  const weekly = list(s.weekly);
  const widths = rateBars(weekly, 1);
  return (
    <div className="space-y-2">
      <div className="text-xs text-text-muted">{t("psychology.weekly_dist")}</div>
      <div className="grid grid-cols-7 gap-1" data-testid="psy-weekly">
        {weekly.map((d, i) => (
          <div
            key={i}
            className="space-y-1 rounded border border-border-subtle p-1 text-center text-[11px]"
          >
            <div className="text-text-muted">{psychologyText(d.day)}</div>
            <div className="font-mono font-semibold">{pct(d.win_rate, 0)}</div>
            <div className="h-1 rounded bg-bg-elevated">
              <div className="h-1 rounded bg-emerald-500" style={{ width: `${widths[i]}%` }} />
            </div>
            <div className="text-text-muted">{figure(d.count, 0)}</div>
          </div>
        ))}
      </div>
      <div className="grid grid-cols-3 gap-2" data-testid="psy-monthly">
        {list(s.monthly).map((m, i) => (
          <div key={i} className="rounded border border-border-subtle p-2 text-xs">
            <div className="text-text-muted">{psychologyText(m.period)}</div>
            <div className="font-mono font-semibold">{pct(m.win_rate)}</div>
            <div className="text-text-muted">
              {t("psychology.trades_n", { n: figure(m.count, 0), count: m.count })}
            </div>
          </div>
        ))}
      </div>
      <Advice value={s.note} />
    </div>
  );
}

export function PsychologyCards({ d }: { d: PsychologySummaryReply }) {
  const weeklyNote = typeof d.weekly_emotion?.note === "string" && d.weekly_emotion.note !== "";
  return (
    <div className="grid gap-4 xl:grid-cols-2" data-testid="psy-cards">
      <SectionCard
        id="revenge_trading"
        icon={<Flame className="h-4 w-4 text-danger" />}
        title={t("psychology.revenge_title")}
        description={t("psychology.revenge_desc")}
        section={d.revenge_trading}
      >
        <Revenge s={d.revenge_trading} />
      </SectionCard>
      <SectionCard
        id="overconfidence"
        icon={<ShieldX className="h-4 w-4 text-warning" />}
        title={t("psychology.overconf_title")}
        description={t("psychology.overconf_desc")}
        section={d.overconfidence}
      >
        <Overconfidence s={d.overconfidence} />
      </SectionCard>
      <SectionCard
        id="loss_aversion"
        icon={<Clock className="h-4 w-4 text-info" />}
        title={t("psychology.loss_aversion_title")}
        description={t("psychology.loss_aversion_desc")}
        section={d.loss_aversion}
      >
        <LossAversion s={d.loss_aversion} />
      </SectionCard>
      <SectionCard
        id="decision_cooling"
        icon={<Clock className="h-4 w-4 text-violet-500" />}
        title={t("psychology.cooling_title")}
        description={t("psychology.cooling_desc")}
        section={d.decision_cooling}
      >
        <Cooling s={d.decision_cooling} />
      </SectionCard>
      <SectionCard
        id="fatigue"
        icon={<BatteryLow className="h-4 w-4 text-warning" />}
        title={t("psychology.fatigue_title")}
        description={t("psychology.fatigue_desc")}
        section={d.fatigue}
      >
        <Fatigue s={d.fatigue} />
      </SectionCard>
      <SectionCard
        id="weekly_emotion"
        icon={<CalendarDays className="h-4 w-4 text-emerald-500" />}
        title={t("psychology.weekly_title")}
        description={t("psychology.weekly_desc")}
        section={d.weekly_emotion}
        badge={
          weeklyNote ? <Pill tone="warning">{t("psychology.weekly_attention")}</Pill> : <span />
        }
      >
        <Weekly s={d.weekly_emotion} />
      </SectionCard>
    </div>
  );
}

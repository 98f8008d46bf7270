// The six suggestion cards of the smart coach, in the engine's members' order of the page.
import { Ban, CalendarDays, Clock, Shield, Target, TimerReset } from "lucide-react";
import type { CoachPart, CoachSummaryReply } from "../../api/decode";
import { t } from "../../i18n";
import {
  changeTone,
  cliffLabel,
  cooldownRows,
  finite,
  holdingBars,
  moneyText,
  sessionReview,
  symbolReview,
} from "./coachModel";
import { CoachCard, Headline, Quantiles, Row, TONE_TEXT } from "./CoachParts";
import { coachText, sessionName } from "./coachPhrases";

import { formatDuration, formatFixed, signClass } from "../../lib/format";
type Obj = Record<string, unknown>;
const rows = (v: unknown): Obj[] => (Array.isArray(v) ? (v as Obj[]) : []);
const count = (v: unknown) => String(finite(v) ?? "—");

function StopLoss({ part }: { part: CoachPart }) {
  return (
    <>
      <Headline
        caption={t("coach.sl_recommend")}
        primary={moneyText(part.recommended_sl_per_lot)}
        change={part.expected_improvement_usd}
        pct={part.expected_improvement_pct}
        testId="coach-sl-headline"
      />
      <Quantiles
        values={[
          part.loss_per_lot_p25,
          part.loss_per_lot_p50,
          part.loss_per_lot_p75,
          part.loss_per_lot_p90,
        ]}
        highlight
      />
      {Array.isArray(part.simulations) ? (
        <div className="space-y-1" data-testid="coach-simulations">
          {rows(part.simulations).map((s, i) => (
            <Row
              key={i}
              left={coachText(s.label)}
              right={
                <span className={TONE_TEXT[changeTone(s.delta)]}>
                  {moneyText(s.delta)} ({formatFixed(finite(s.delta_pct), 1)}%)
                </span>
              }
              className="bg-bg-elevated"
            />
          ))}
        </div>
      ) : null}
    </>
  );
}

function TakeProfit({ part }: { part: CoachPart }) {
  const early = part.early_tp_signal === true;
  const ratio = finite(part.spread_ratio_p75_p50);
  return (
    <>
      <Headline
        caption={t(early ? "coach.tp_widen" : "coach.tp_keep")}
        primary={moneyText(part.recommended_tp_per_lot)}
        testId="coach-tp-headline"
      />
      <Quantiles
        values={[part.winner_p25, part.winner_p50, part.winner_p75, part.winner_p90]}
        highlight={early}
      />
      <Row
        left={t("coach.tp_ratio")}
        right={ratio === null ? "—" : formatFixed(ratio, 2)}
        testId="coach-tp-ratio"
      />
      {typeof part.verdict === "string" && part.verdict ? (
        <p className="text-xs">
          <b>{t("coach.verdict")}</b> {coachText(part.verdict)}
        </p>
      ) : null}
    </>
  );
}

function Holding({ part }: { part: CoachPart }) {
  const cliff = cliffLabel(part);
  return (
    <>
      <div className="space-y-2" data-testid="coach-holding">
        {holdingBars(part).map((b, i) => (
          <div key={i} className="space-y-1 text-xs" data-bucket={i}>
            <div className="flex justify-between gap-2">
              <span className="font-mono">{b.label}</span>
              <span>
                {t("coach.bucket_exp", { count: count(b.count), exp: moneyText(b.expectancy) })}
              </span>
            </div>
            <div className="h-1.5 rounded bg-bg-elevated">
              <div
                className={`h-1.5 rounded ${b.tone === "success" ? "bg-success" : "bg-danger"}`}
                style={{ width: `${b.widthPct}%` }}
              />
            </div>
          </div>
        ))}
      </div>
      {cliff ? (
        <div className="rounded border border-warning/40 bg-warning/10 p-2 text-xs text-warning">
          {t("coach.cliff", { label: cliff })}
        </div>
      ) : null}
    </>
  );
}

function Cooldown({ part }: { part: CoachPart }) {
  return (
    <>
      <Headline
        caption={t("coach.cooldown_recommend")}
        primary={t("coach.cooldown_minutes", { n: finite(part.best_cooldown_minutes) ?? 0 })}
        change={part.best_improvement}
        testId="coach-cooldown-headline"
      />
      <div className="space-y-1" data-testid="coach-cooldowns">
        {cooldownRows(part).map(({ row, best }, i) => (
          <Row
            key={i}
            className={best ? "bg-success/10" : "bg-bg-elevated"}
            left={
              <>
                <span className="font-mono">
                  {formatDuration(row.cooldown_minutes, "minutes", { as: "minutes" })}
                </span>{" "}
                <span className="text-text-muted">
                  {t("coach.skipped_n", { n: count(row.skipped_count) })}
                </span>
              </>
            }
            right={
              <span
                className={
                  (finite(row.delta_vs_original) ?? 0) > 0 ? "text-success" : "text-text-secondary"
                }
              >
                {moneyText(row.delta_vs_original)}
              </span>
            }
            testId={best ? "coach-cooldown-best" : undefined}
          />
        ))}
      </div>
    </>
  );
}

function Symbols({ part }: { part: CoachPart }) {
  const review = symbolReview(part);
  if (review.count === 0)
    return (
      <div className="rounded border border-success/40 bg-success/10 p-2 text-xs text-success">
        {t("coach.no_neg_ev")}
      </div>
    );
  return (
    <>
      <Headline
        caption={t("coach.suggest_disable")}
        primary={t("coach.count_unit", { n: review.count })}
        change={part.expected_improvement_usd}
        testId="coach-symbol-headline"
      />
      <div className="space-y-1" data-testid="coach-symbols">
        {review.rows.map((s, i) => (
          <Row
            key={i}
            className="bg-danger/10"
            left={
              <>
                <b>{String(s.symbol ?? "")}</b>{" "}
                <span className="text-text-muted">
                  {t("coach.trades_winrate", {
                    count: count(s.count),
                    wr: formatFixed(finite(s.win_rate), 1),
                  })}
                </span>
              </>
            }
            right={<span className="text-danger">{moneyText(s.total_pnl)}</span>}
          />
        ))}
      </div>
    </>
  );
}

function Sessions({ part }: { part: CoachPart }) {
  const review = sessionReview(part);
  return (
    <>
      {review.flagged > 0 ? (
        <Headline
          caption={t("coach.suggest_disable")}
          primary={t("coach.n_sessions", { n: review.flagged })}
          change={part.expected_improvement_usd}
          testId="coach-session-headline"
        />
      ) : null}
      <div className="space-y-1" data-testid="coach-sessions">
        {review.rows.map(({ row, flagged }, i) => (
          <Row
            key={i}
            className={flagged ? "bg-danger/10" : "bg-bg-elevated"}
            testId={flagged ? "coach-session-flagged" : undefined}
            left={
              <>
                {sessionName(row.session)}{" "}
                <span className="text-text-muted">
                  {t("coach.trades_winrate2", {
                    count: count(row.count),
                    wr: formatFixed(finite(row.win_rate), 0),
                  })}
                </span>
              </>
            }
            right={
              <span className={signClass(finite(row.total_pnl))}>{moneyText(row.total_pnl)}</span>
            }
          />
        ))}
      </div>
    </>
  );
}

export function CoachCards({ summary }: { summary: CoachSummaryReply }) {
  const card = (
    id: keyof CoachSummaryReply,
    icon: React.ReactNode,
    title: string,
    body: (p: CoachPart) => React.ReactNode,
    confidence: boolean,
  ) => {
    const part = summary[id] as CoachPart | undefined;
    return (
      <CoachCard
        id={id}
        icon={icon}
        title={title}
        part={part}
        confidence={confidence}
        advice={coachText(part?.advice)}
      >
        {part ? body(part) : null}
      </CoachCard>
    );
  };
  return (
    <div className="grid gap-4 2xl:grid-cols-2" data-testid="coach-cards">
      {card(
        "optimal_sl",
        <Shield className="h-4 w-4 text-rose-500" />,
        t("coach.sl_title"),
        (p) => (
          <StopLoss part={p} />
        ),
        true,
      )}
      {card(
        "optimal_tp",
        <Target className="h-4 w-4 text-emerald-500" />,
        t("coach.tp_title"),
        (p) => (
          <TakeProfit part={p} />
        ),
        true,
      )}
      {card(
        "optimal_holding",
        <Clock className="h-4 w-4 text-violet-500" />,
        t("coach.holding_title"),
        (p) => (
          <Holding part={p} />
        ),
        true,
      )}
      {card(
        "entry_cooldown",
        <TimerReset className="h-4 w-4 text-amber-500" />,
        t("coach.cooldown_title"),
        (p) => (
          <Cooldown part={p} />
        ),
        true,
      )}
      {card(
        "symbol_blacklist",
        <Ban className="h-4 w-4 text-danger" />,
        t("coach.symbol_blacklist_title"),
        (p) => (
          <Symbols part={p} />
        ),
        false,
      )}
      {card(
        "session_blacklist",
        <CalendarDays className="h-4 w-4 text-orange-500" />,
        t("coach.session_blacklist_title"),
        (p) => (
          <Sessions part={p} />
        ),
        false,
      )}
    </div>
  );
}

// The evidence the AI report rests on: core metrics, the last 30 trades against the 30 before,
// the sample's quality and the symbols that carried or dragged the result.
import { shownDailyRatio } from "../../features/metric-views";
import { formatCurrency, formatNumber, formatNumberOrDash } from "../../lib/format";
import { deltaText, moneyText, percentText } from "./reviewModel";

type Rec = Record<string, unknown>;
type T = (key: string, values?: Record<string, unknown>) => string;

const rec = (v: unknown): Rec | null =>
  v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Rec) : null;
const num = (v: unknown): number | undefined =>
  typeof v === "number" && Number.isFinite(v) ? v : undefined;

function Cell({
  label,
  value,
  delta,
  t,
}: {
  label: string;
  value: string;
  delta?: string | null;
  t: T;
}) {
  return (
    <div className="rounded-lg border border-border-subtle p-2">
      <div className="text-xs text-text-muted">{label}</div>
      <div className="font-mono text-sm">{value}</div>
      {delta ? (
        <div className="text-xs text-text-secondary">
          {t("ai_review_plus.delta_prefix", { delta })}
        </div>
      ) : null}
    </div>
  );
}

function SymbolList({ title, rows, t }: { title: string; rows: unknown; t: T }) {
  const list = (Array.isArray(rows) ? rows : [])
    .slice(0, 3)
    .map(rec)
    .filter((r): r is Rec => !!r);
  if (list.length === 0) return null;
  return (
    <div>
      <div className="mb-1 text-xs font-medium text-text-muted">{title}</div>
      <ul className="space-y-1 text-sm">
        {list.map((r, i) => (
          <li key={i} className="flex justify-between gap-2">
            <span>
              {t("ai_review_plus.symbol_item", {
                symbol: String(r.symbol ?? ""),
                n: r.trades ?? 0,
              })}
            </span>
            <span className="font-mono">{moneyText(r.net_profit)}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

const LEVEL_TONE: Record<string, string> = {
  high: "bg-success/10 text-success",
  medium: "bg-warning/10 text-warning",
};

export function EvidencePanel({ evidence, t }: { evidence: unknown; t: T }) {
  const ev = rec(evidence);
  const recent = rec(ev?.recent_30);
  const core = rec(ev?.core_metrics);
  if (!ev || (!recent && !core)) return null;
  const quality = rec(ev.sample_quality);
  const change = rec(ev.change) ?? {};
  const extremes = rec(ev.symbol_extremes);
  const notes = Array.isArray(quality?.notes) ? (quality?.notes as unknown[]).map(String) : [];
  // A Sharpe the engine could not compute reads "—", not 0.
  const sharpe = shownDailyRatio(core, num(core?.standardized_sharpe) ?? num(core?.sharpe));
  return (
    <section
      className="rounded-xl border border-border-subtle p-3"
      data-testid="ai-review-evidence"
    >
      <div className="mb-2 flex items-center gap-2">
        <h4 className="text-sm font-semibold">{t("ai_review_plus.evidence_title")}</h4>
        {quality ? (
          <span
            className={`rounded-full px-2 py-0.5 text-xs ${LEVEL_TONE[String(quality.level)] ?? "bg-danger/10 text-danger"}`}
          >
            {t("ai_review_plus.quality_badge", {
              label:
                typeof quality.label === "string"
                  ? quality.label
                  : t("ai_review_plus.sample_quality_fallback"),
              n: quality.trade_count ?? 0,
            })}
          </span>
        ) : null}
      </div>
      {core ? (
        <div className="grid grid-cols-2 gap-2 md:grid-cols-4">
          <Cell
            t={t}
            label={t("ai_review_plus.ev_net")}
            value={formatCurrency(num(core.net_profit) ?? 0)}
          />
          <Cell t={t} label={t("ai_review_plus.ev_return")} value={percentText(core.return_pct)} />
          <Cell
            t={t}
            label={t("ai_review_plus.ev_max_dd")}
            value={percentText(core.max_drawdown_pct)}
          />
          <Cell
            t={t}
            label={t("ai_review_plus.ev_pf_standardized_sharpe")}
            value={`${formatNumber(num(core.profit_factor) ?? 0)} / ${formatNumberOrDash(sharpe)}`}
          />
        </div>
      ) : null}
      {recent ? (
        <>
          <div className="mt-2 grid grid-cols-2 gap-2 md:grid-cols-4">
            <Cell
              t={t}
              label={t("ai_review_plus.ev_recent_win_rate")}
              value={percentText(recent.win_rate_pct)}
              delta={deltaText(change.win_rate_pp, "pp", t)}
            />
            <Cell
              t={t}
              label={t("ai_review_plus.ev_recent_net")}
              value={moneyText(recent.net_profit)}
              delta={deltaText(change.net_profit_delta, "money", t)}
            />
            <Cell
              t={t}
              label={t("ai_review_plus.ev_avg_loss")}
              value={moneyText(-(num(recent.avg_loss_abs) ?? 0))}
              delta={deltaText(change.avg_loss_change_pct, "percent", t)}
            />
            <Cell
              t={t}
              label={t("ai_review_plus.ev_max_loss_streak")}
              value={t("ai_review_plus.val_trades", {
                n: Math.round(num(recent.max_loss_streak) ?? 0),
              })}
              delta={deltaText(change.loss_streak_delta, "count", t)}
            />
          </div>
          <p className="mt-2 text-xs text-text-muted">
            {ev.previous_30
              ? t("ai_review_plus.compare_note")
              : t("ai_review_plus.compare_insufficient")}
          </p>
        </>
      ) : null}
      {notes.length > 0 ? (
        <p className="mt-1 text-xs text-text-muted">
          {t("ai_review_plus.notes_prefix", { notes: notes.join("；") })}
        </p>
      ) : null}
      {extremes ? (
        <div className="mt-2 grid gap-3 md:grid-cols-2">
          <SymbolList t={t} title={t("ai_review_plus.contributor_symbols")} rows={extremes.best} />
          <SymbolList t={t} title={t("ai_review_plus.drag_symbols")} rows={extremes.worst} />
        </div>
      ) : null}
    </section>
  );
}

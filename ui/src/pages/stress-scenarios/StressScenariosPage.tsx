// The stress scenarios page: historical black-swan replays, a margin-pressure estimate for an
// extreme losing day, a liquidity drought and a correlation breakdown, all from one summary of
// the engine, re-run on demand with another initial balance or leverage.
import { useState, type ReactNode } from "react";
import { CloudLightning, Droplets, Gauge, Network, ShieldAlert, Skull } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { StressScenariosSummaryReply } from "../../api/decode";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  StateDisplay,
  useAnalysisResource,
} from "../../components/analysis";
import { NumberField } from "../../features/background-task";
import { t } from "../../i18n";
import { formatDuration } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import {
  affectedText,
  basisSignature,
  crisisBarWidths,
  editValue,
  figure,
  isDirty,
  listOf,
  lossBar,
  lotNotice,
  partOf,
  plainMoney,
  riskStyle,
  signedMoney,
  simulatedWorse,
  TOP_SYMBOLS,
  verdictStyle,
  type Part,
  type Rec,
  type StressParams,
  type Style,
} from "./stressScenariosModel";
import { scenarioText, stressAdvice, stressVerdict } from "./stressTexts";

const BADGE: Record<Style, string> = {
  muted: "bg-bg-elevated text-text-muted",
  good: "bg-success/15 text-success",
  amber: "bg-warning/15 text-warning",
  red: "bg-danger/15 text-danger",
};
const BAR: Record<Style, string> = {
  muted: "bg-text-muted",
  good: "bg-success",
  amber: "bg-warning",
  red: "bg-danger",
};

const text = (v: unknown): string => (typeof v === "string" ? v : "");
const rec = (v: unknown): Rec => (v !== null && typeof v === "object" ? (v as Rec) : {});
const redIfNegative = (v: unknown) => (typeof v === "number" && v < 0 ? "text-danger" : "");

function Card({
  icon,
  title,
  right,
  part,
  testId,
  children,
}: {
  icon: ReactNode;
  title: ReactNode;
  right?: ReactNode;
  part: Part;
  testId: string;
  children: (data: Rec) => ReactNode;
}) {
  return (
    <section className="kv-card space-y-3 p-4" data-testid={testId}>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="flex items-center gap-2 text-sm font-semibold">
          {icon}
          {title}
        </h3>
        {part.available ? right : null}
      </div>
      {part.available ? (
        children(part.data)
      ) : (
        <div
          className="rounded-lg border border-dashed border-border-default p-4 text-sm text-text-muted"
          data-testid={`${testId}-unavailable`}
        >
          {t("stress_scenarios.data_insufficient_prefix")}
          {part.reason}
        </div>
      )}
    </section>
  );
}

function Stat({ label, value, tone = "" }: { label: string; value: string; tone?: string }) {
  return (
    <div className="rounded-lg bg-bg-elevated p-2" data-stat={label}>
      <div className="text-xs text-text-muted">{label}</div>
      <div className={`font-mono text-sm font-semibold ${tone}`} data-value>
        {value}
      </div>
    </div>
  );
}

function Advice({ value }: { value: unknown }) {
  const advice = text(value);
  return advice ? (
    <p className="text-xs text-text-muted" data-testid="stress-advice">
      {stressAdvice(advice)}
    </p>
  ) : null;
}

const scenarioName = (row: Rec): string =>
  scenarioText(row.key, "name", text(rec(row.scenario).name)) ||
  t("stress_scenarios.unknown_scenario");

function BlackSwans({ data }: { data: Rec }) {
  const rows = listOf(data.scenarios);
  return (
    <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-3" data-testid="stress-scenario-tiles">
      {rows.map((row, i) => {
        const s = rec(row.scenario);
        const verdict = text(row.verdict);
        const bar = lossBar(row.estimated_loss_pct);
        return (
          <div
            key={text(row.key) || i}
            className="space-y-2 rounded-lg border border-border-subtle bg-bg-elevated p-3"
            data-scenario={text(row.key)}
          >
            <div className="flex items-start justify-between gap-2">
              <div className="min-w-0">
                <div className="text-sm font-medium">{scenarioName(row)}</div>
                <div className="text-xs text-text-muted">{text(s.date) || "—"}</div>
              </div>
              <span
                className={`shrink-0 rounded px-2 py-0.5 text-xs ${BADGE[verdictStyle(verdict)]}`}
                data-verdict-style={verdictStyle(verdict)}
              >
                {verdict ? stressVerdict(verdict) : t("stress_scenarios.pending")}
              </span>
            </div>
            <p className="line-clamp-2 text-xs text-text-muted">
              {scenarioText(row.key, "description", text(s.description)) ||
                t("stress_scenarios.no_description")}
            </p>
            <div className="grid grid-cols-3 gap-2">
              <Stat label={t("stress_scenarios.mini_shock")} value={figure(s.shock_pct, 1, "%")} />
              <Stat
                label={t("stress_scenarios.mini_affected")}
                value={affectedText(row.n_affected_trades, row.n_total_trades)}
              />
              <Stat
                label={t("stress_scenarios.mini_loss")}
                value={signedMoney(row.estimated_loss_usd, 0)}
                tone={redIfNegative(row.estimated_loss_usd)}
              />
            </div>
            {bar ? (
              <div className="h-1 w-full rounded bg-bg-surface" data-testid="stress-loss-bar">
                <div
                  className={`h-1 rounded ${BAR[bar.style]}`}
                  style={{ width: `${bar.width}%` }}
                  data-bar-style={bar.style}
                />
              </div>
            ) : null}
          </div>
        );
      })}
    </div>
  );
}

function WorstScenario({ data }: { data: Rec }) {
  const worst = data.worst_scenario;
  if (worst === null || typeof worst !== "object") return null;
  const w = rec(worst);
  return (
    <span className="text-xs text-text-muted" data-testid="stress-worst">
      {t("stress_scenarios.worst_scenario")}
      <span className="font-medium text-danger">{scenarioName(w)}</span> (
      {signedMoney(w.estimated_loss_usd, 0)})
    </span>
  );
}

function Margin({ data }: { data: Rec }) {
  const style = riskStyle(data.risk_level);
  const verdict = text(data.verdict);
  return (
    <div className="space-y-3">
      <div className="flex items-center justify-between gap-2 rounded-lg bg-bg-elevated p-3">
        <div>
          <div className="text-xs text-text-muted">{t("stress_scenarios.margin_equity_label")}</div>
          <div className="font-mono text-xl font-semibold" data-testid="stress-margin-equity">
            {plainMoney(data.equity_after_3sigma_day, 0)}
          </div>
          <div className="text-xs text-text-muted" data-testid="stress-margin-equity-pct">
            (
            {t("stress_scenarios.pct_initial", {
              pct: figure(data.equity_pct_after_3sigma, 1, "%"),
            })}
            )
          </div>
        </div>
        <span
          className={`rounded px-2 py-0.5 text-xs ${BADGE[style]}`}
          data-risk-style={style}
          data-testid="stress-margin-badge"
        >
          {verdict ? stressVerdict(verdict) : t("stress_scenarios.pending")}
        </span>
      </div>
      <div className="grid grid-cols-2 gap-2" data-testid="stress-margin-stats">
        <Stat
          label={t("stress_scenarios.stat_hist_max_dd")}
          value={figure(data.historical_max_drawdown_pct, 1, "%")}
          tone="text-danger"
        />
        <Stat
          label={t("stress_scenarios.stat_daily_std")}
          value={signedMoney(data.daily_std_usd, 2)}
        />
        <Stat
          label={t("stress_scenarios.stat_3sigma_loss")}
          value={signedMoney(data.extreme_day_loss_usd_3sigma, 0)}
          tone="text-danger"
        />
        <Stat
          label={t("stress_scenarios.stat_margin_threshold")}
          value={plainMoney(data.margin_call_threshold_usd, 0)}
        />
      </div>
      {data.would_trigger_margin_call === true ? (
        <div
          className="rounded-lg border border-danger/40 bg-danger/10 p-2 text-sm text-danger"
          data-testid="stress-margin-call"
        >
          {t("stress_scenarios.margin_call_warning")}
        </div>
      ) : null}
      <Advice value={data.advice} />
    </div>
  );
}

function Liquidity({ data }: { data: Rec }) {
  const worse = simulatedWorse(data.original_total_pnl, data.simulated_total_pnl);
  return (
    <div className="space-y-3">
      <div className="grid grid-cols-2 gap-2" data-testid="stress-liquidity-stats">
        <Stat
          label={t("stress_scenarios.stat_spread_mult")}
          value={figure(data.spread_multiplier, 1, "×")}
        />
        <Stat
          label={t("stress_scenarios.stat_slippage")}
          value={figure(data.slippage_pct_per_trade, 2, "%")}
        />
        <Stat
          label={t("stress_scenarios.stat_extra_cost")}
          value={signedMoney(data.total_extra_cost_usd, 0)}
          tone="text-danger"
        />
        <Stat
          label={t("stress_scenarios.stat_impact")}
          value={figure(data.impact_pct, 1, "%")}
          tone="text-warning"
        />
      </div>
      <div className="flex items-center justify-between gap-2 rounded-lg bg-bg-elevated p-3 text-sm">
        <div>
          <div className="text-xs text-text-muted">{t("stress_scenarios.original_pnl")}</div>
          <div className="font-mono" data-testid="stress-liquidity-original">
            {signedMoney(data.original_total_pnl, 2)}
          </div>
        </div>
        <span className="text-text-muted">→</span>
        <div className="text-right">
          <div className="text-xs text-text-muted">{t("stress_scenarios.simulated_after")}</div>
          <div
            className={`font-mono ${worse ? "text-danger" : "text-success"}`}
            data-testid="stress-liquidity-simulated"
          >
            {signedMoney(data.simulated_total_pnl, 2)}
          </div>
        </div>
      </div>
      <Advice value={data.advice} />
    </div>
  );
}

function Correlation({ data }: { data: Rec }) {
  const all = listOf(data.by_symbol);
  const shown = all.slice(0, TOP_SYMBOLS);
  const widths = crisisBarWidths(all, shown);
  return (
    <div className="space-y-3">
      <div className="rounded-lg bg-bg-elevated p-3">
        <div className="text-xs text-text-muted">{t("stress_scenarios.corr_assume")}</div>
        <div
          className="font-mono text-xl font-semibold text-danger"
          data-testid="stress-corr-total"
        >
          {signedMoney(data.total_simulated_loss_usd, 0)}
        </div>
        <div className="text-xs text-text-muted" data-testid="stress-corr-pct">
          (
          {t("stress_scenarios.pct_account", {
            pct: figure(data.total_simulated_loss_pct, 1, "%"),
          })}
          )
        </div>
      </div>
      <h4 className="text-xs font-semibold text-text-muted">
        {t("stress_scenarios.top_loss_symbols")}
      </h4>
      <div className="space-y-2" data-testid="stress-corr-symbols">
        {shown.map((row, i) => (
          <div key={`${text(row.symbol)}-${i}`} data-symbol={text(row.symbol)}>
            <div className="flex items-center justify-between gap-2 text-xs">
              <span className="font-medium">{text(row.symbol)}</span>
              <span className="text-text-muted">
                {formatDuration(row.n_days, "days", { as: "days", digits: 0 })} ·{" "}
                {t("stress_scenarios.std_eq", { v: figure(row.daily_std, 1) })}
              </span>
              <span className="font-mono text-danger" data-value>
                {signedMoney(row.crisis_loss, 1)}
              </span>
            </div>
            <div className="mt-1 h-1.5 w-full rounded bg-bg-elevated">
              <div
                className="h-1.5 rounded bg-danger"
                style={{ width: `${widths[i]}%` }}
                data-width={widths[i]}
              />
            </div>
          </div>
        ))}
      </div>
      <Advice value={data.advice} />
    </div>
  );
}

function Answer({ reply }: { reply: StressScenariosSummaryReply }) {
  const cardDefault = t("stress_scenarios.card_reason_default");
  const swans = partOf(reply, "black_swans", t("stress_scenarios.blackswan_reason_default"), t);
  const margin = partOf(reply, "margin_call_forecast", cardDefault, t);
  const liquidity = partOf(reply, "liquidity_drought", cardDefault, t);
  const corr = partOf(reply, "correlation_breakdown", cardDefault, t);
  const count = swans.available ? listOf(swans.data.scenarios).length : 0;
  return (
    <div className="space-y-4" data-testid="stress-result">
      <Card
        icon={<CloudLightning className="h-4 w-4 text-danger" />}
        title={
          <>
            {t("stress_scenarios.blackswan_title")}
            {swans.available ? (
              <span className="rounded bg-bg-elevated px-1.5 text-xs text-text-muted">{count}</span>
            ) : null}
          </>
        }
        right={swans.available ? <WorstScenario data={swans.data} /> : null}
        part={swans}
        testId="stress-blackswans"
      >
        {(data) => <BlackSwans data={data} />}
      </Card>
      <div className="grid gap-4 lg:grid-cols-2">
        <Card
          icon={<Gauge className="h-4 w-4 text-warning" />}
          title={t("stress_scenarios.margin_title")}
          part={margin}
          testId="stress-margin"
        >
          {(data) => <Margin data={data} />}
        </Card>
        <Card
          icon={<Droplets className="h-4 w-4 text-info" />}
          title={t("stress_scenarios.liquidity_title")}
          part={liquidity}
          testId="stress-liquidity"
        >
          {(data) => <Liquidity data={data} />}
        </Card>
      </div>
      <Card
        icon={<Network className="h-4 w-4 text-danger" />}
        title={t("stress_scenarios.corr_title")}
        part={corr}
        testId="stress-correlation"
      >
        {(data) => <Correlation data={data} />}
      </Card>
    </div>
  );
}

export function StressScenariosPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const notice = lotNotice(scope.currency);
  const basis = useAnalysisBasis();
  const start: StressParams = { initialBalance: basis.initialBalance, leverage: basis.leverage };
  const [remembered, setRemembered] = useState(() => basisSignature(start));
  const [edited, setEdited] = useState<StressParams>(start);
  const [applied, setApplied] = useState<StressParams>(start);
  // A new basis replaces both the fields and the last simulation's values before anything loads.
  if (basisSignature(start) !== remembered) {
    setRemembered(basisSignature(start));
    setEdited(start);
    setApplied(start);
  }
  const resource = useAnalysisResource<StressScenariosSummaryReply>(
    "stress-scenarios",
    (s) =>
      commandApi.stressScenariosSummary(
        s.accountId,
        s.projectId,
        s.filter,
        applied.initialBalance,
        applied.leverage,
      ),
    { deps: [applied.initialBalance, applied.leverage] },
  );

  // The re-simulation fields and the notices stand while a new balance or leverage loads.
  const controls = (
    <>
      <section className="kv-card flex flex-wrap items-end justify-between gap-4 p-4">
        <div className="flex items-start gap-3">
          <div className="flex h-10 w-10 items-center justify-center rounded-lg bg-rose-500/10 text-rose-500">
            <ShieldAlert className="h-5 w-5" />
          </div>
          <div>
            <h2 className="text-base font-semibold">{t("stress_scenarios.header_title")}</h2>
            <p className="text-xs text-text-muted">{t("stress_scenarios.header_sub")}</p>
          </div>
        </div>
        <div className="flex flex-wrap items-end gap-3">
          <NumberField
            label={t("stress_scenarios.field_initial")}
            value={edited.initialBalance}
            step={100}
            onEdit={(v) =>
              setEdited((e) => ({ ...e, initialBalance: editValue(v, e.initialBalance) }))
            }
            testId="stress-initial"
          />
          <NumberField
            label={t("stress_scenarios.field_leverage")}
            value={edited.leverage}
            step={10}
            onEdit={(v) => setEdited((e) => ({ ...e, leverage: editValue(v, e.leverage) }))}
            testId="stress-leverage"
          />
          <Button
            onClick={() => setApplied(edited)}
            disabled={resource.loading}
            data-testid="stress-resimulate"
          >
            {resource.loading ? t("stress_scenarios.simulating") : t("stress_scenarios.resimulate")}
          </Button>
        </div>
      </section>
      <AnalysisNotice tone="warn" title={t("stress_scenarios.notice_title")}>
        {t(notice.key, {
          basis: basis.balanceLabel,
          leverage: edited.leverage,
          currency: notice.currency,
        })}
      </AnalysisNotice>
      {isDirty(edited, applied) ? (
        <div data-testid="stress-dirty">
          <AnalysisNotice tone="info" title={t("stress_scenarios.dirty_title")}>
            {t("stress_scenarios.dirty_body")}
          </AnalysisNotice>
        </div>
      ) : null}
    </>
  );

  return (
    <AnalysisPageFrame<StressScenariosSummaryReply>
      scope={scope}
      resource={resource}
      pending={resource.loading}
      testId="stress-scenarios-page"
      chrome="always"
      noScope={{
        within: "box",
        view: (
          <StateDisplay
            variant="no-account"
            height={400}
            icon={<Skull className="h-6 w-6" />}
            title={t("stress_scenarios.no_account_title")}
            description={t("stress_scenarios.no_account_hint")}
          />
        ),
      }}
      quality={{
        basis: wiring.basis,
        items: [
          {
            label: t("stress_scenarios.quality_label"),
            level: "estimated",
            detail: t("stress_scenarios.quality_detail", { leverage: edited.leverage }),
          },
        ],
      }}
      before={controls}
      loadingText={t("stress_scenarios.loading")}
      errorTitle={t("stress_scenarios.fail_title")}
      emptyTitle={t("stress_scenarios.insufficient")}
      emptyDescription={t("stress_scenarios.insufficient_hint")}
      heights={{ loading: 400, empty: 400 }}
    >
      {(reply) => <Answer reply={reply} />}
    </AnalysisPageFrame>
  );
}

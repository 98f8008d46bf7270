// One EA of the library: its review summary and its published test runs, each of which opens
// for analysis as a read-only account.
import { useState } from "react";
import { useNavigate, useParams, useSearchParams } from "react-router-dom";
import { ArrowLeft, Loader2, RefreshCw } from "lucide-react";
import { Button, ErrorState, LoadingState } from "../../components/analysis";
import { t } from "../../i18n";
import { formatCurrency, formatNumber, formatPercent } from "../../lib/format";
import { useAppStore } from "../../stores/appStore";
import {
  Cover,
  RiskBadge,
  Stars,
  StatusBadge,
  categoryLabel,
} from "../../features/ea-library/EaParts";
import {
  displayName,
  firstMetric,
  hasViewPack,
  isRec,
  list,
  priceLabel,
  runId,
  sortRuns,
  text,
  vendor,
  type Rec,
} from "../../features/ea-library/eaModel";
import { openEaRun } from "../../features/ea-library/openRun";
import { useEaLibraryDetail } from "../../features/ea-library/useEaLibrary";

const RUN_SORTS = ["date_desc", "date_asc", "profit_desc", "drawdown_asc", "trades_desc"];

const METRICS: [string, string[], (v: number) => string][] = [
  ["ea.detail.m_trades", ["tradeCount", "trade_count"], (v) => formatNumber(v, 0)],
  ["ea.detail.m_net_profit", ["netProfit", "net_profit"], (v) => formatCurrency(v)],
  ["ea.detail.m_max_dd", ["maxDrawdownPct", "max_drawdown_pct"], (v) => formatPercent(v)],
  ["ea.detail.m_pf", ["profitFactor", "profit_factor"], (v) => formatNumber(v)],
];

function versionLabel(ea: Rec): string {
  const entries = Array.isArray(ea.versionDetails) ? ea.versionDetails : [];
  const raw = (text(ea, "version") || text(entries[0], "version") || "1.0.0").replace(/^v/i, "");
  return /^\d+(\.\d+){1,3}$/.test(raw) ? `v${raw}` : "";
}

function RunCard(props: {
  run: Rec;
  cached: Rec | undefined;
  preview: boolean;
  opening: boolean;
  onOpen: () => void;
}) {
  const { run, cached, preview, opening, onOpen } = props;
  const status = useAppStore((s) => s.sidecarStatus);
  const openable = !!cached || hasViewPack(run);
  const ready = status === "ready";
  const label = !ready
    ? t(status === "starting" ? "ea.detail.disabled_preparing" : "ea.detail.disabled_unavailable")
    : !openable
      ? t("ea.run.viewpack_pending")
      : t(cached ? "ea.run.open_data" : "ea.run.download_analyze");
  const initial = typeof run.initialBalance === "number" ? run.initialBalance : undefined;
  const quality =
    text(run, "modelingQuality") ||
    (typeof run.modelingQuality === "number" ? String(run.modelingQuality) : "");
  return (
    <div className="kv-card space-y-2 p-4" data-run={runId(run)}>
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-sm font-semibold">{text(run, "title") || runId(run)}</span>
        {(preview || text(run, "contentStatus") !== "") && (
          <StatusBadge status={text(run, "contentStatus") || "publish"} />
        )}
        {cached && (
          <span className="rounded bg-emerald-500/15 px-1.5 py-0.5 text-[10px] text-emerald-600">
            {t("ea.run.ready")}
          </span>
        )}
      </div>
      <div className="text-[11px] text-text-muted">
        {(text(run, "dateFrom").slice(0, 10) || t("ea.detail.unknown")) +
          " → " +
          (text(run, "dateTo").slice(0, 10) || t("ea.detail.unknown"))}
      </div>
      <div className="flex flex-wrap gap-1 text-[10px]">
        {[
          text(run, "platform") || "MT4",
          text(run, "symbol") || t("ea.detail.unknown_symbol"),
          text(run, "timeframe") || t("ea.detail.unknown_timeframe"),
          initial !== undefined ? t("ea.detail.initial", { value: formatCurrency(initial) }) : "",
          quality ? t("ea.detail.quality", { value: quality }) : "",
        ]
          .filter(Boolean)
          .map((c) => (
            <span key={c} className="rounded bg-bg-hover px-1.5 py-0.5">
              {c}
            </span>
          ))}
      </div>
      <div className="grid grid-cols-2 gap-2 text-xs">
        {METRICS.map(([key, aliases, fmt]) => {
          const v = firstMetric(run.metrics, ...aliases);
          return (
            <div key={key}>
              <div className="text-text-muted">{t(key)}</div>
              <div className="font-semibold">{v === undefined ? "—" : fmt(v)}</div>
            </div>
          );
        })}
      </div>
      <Button
        size="sm"
        variant={openable ? "default" : "outline"}
        disabled={!ready || opening}
        title={openable ? undefined : t("ea.run.viewpack_pending_title")}
        onClick={onOpen}
      >
        {opening && <Loader2 className="h-3.5 w-3.5 kv-spin" />}
        {label}
      </Button>
    </div>
  );
}

export function EaLibraryDetailPage() {
  const { eaId = "" } = useParams();
  const [params] = useSearchParams();
  const preview = params.get("preview") === "1";
  const navigate = useNavigate();
  const d = useEaLibraryDetail(eaId, preview);
  const [sort, setSort] = useState("date_desc");
  const [opening, setOpening] = useState<string | null>(null);
  const back = (
    <Button
      size="sm"
      variant="ghost"
      onClick={() => navigate(`/ea-library${preview ? "?preview=1" : ""}`)}
    >
      <ArrowLeft className="h-3.5 w-3.5" />
      {t("ea.detail.back")}
    </Button>
  );
  if (d.loading && !d.detail) {
    return (
      <div className="space-y-4 p-6" data-page="ea-library-detail">
        {back}
        <LoadingState text={t("ea.detail.loading")} />
      </div>
    );
  }
  const ea = d.detail && isRec(d.detail.ea) ? d.detail.ea : null;
  if (d.error || !ea) {
    return (
      <div className="space-y-4 p-6" data-page="ea-library-detail">
        {back}
        <ErrorState
          title={t("ea.detail.load_failed")}
          description={d.error ?? t("ea.detail.not_found")}
          action={<Button onClick={d.refresh}>{t("ea.retry")}</Button>}
        />
      </div>
    );
  }
  const runs = sortRuns(Array.isArray(d.detail?.runs) ? d.detail.runs.filter(isRec) : [], sort);
  const chips = [...list(ea, "symbols"), ...list(ea, "timeframes"), ...list(ea, "tags")].slice(
    0,
    10,
  );
  const open = async (run: Rec) => {
    const id = runId(run);
    setOpening(id);
    try {
      const ok = await openEaRun(
        { run, ea, eaId, cached: d.cachedByRunId[id], preview },
        d.loadCachedRuns,
      );
      if (ok) navigate("/analysis/overview/performance");
    } finally {
      setOpening(null);
    }
  };
  return (
    <div className="space-y-4 p-6" data-page="ea-library-detail">
      {d.remoteError && (
        <div
          role="status"
          className="rounded-md border border-amber-500/40 bg-amber-500/10 px-3 py-2 text-xs"
        >
          {t("ea.detail.remote_unavailable")} {d.remoteError}
        </div>
      )}
      <div className="flex items-center gap-2">
        {back}
        <span className="flex-1" />
        <Button size="sm" onClick={d.refresh} disabled={d.loading}>
          <RefreshCw className={`h-3.5 w-3.5 ${d.loading ? "kv-spin" : ""}`} />
          {t("ea.refresh")}
        </Button>
      </div>
      <section className="kv-card flex flex-wrap gap-4 p-4">
        <Cover ea={ea} className="h-40 w-40 rounded-lg" />
        <div className="min-w-0 flex-1 space-y-2">
          <div className="flex flex-wrap items-center gap-2">
            <h1 className="text-lg font-semibold">{displayName(ea)}</h1>
            {(preview || text(ea, "contentStatus") !== "publish") && (
              <StatusBadge status={text(ea, "contentStatus")} />
            )}
            <RiskBadge level={text(ea, "riskLevel", "risk_level")} />
          </div>
          <div className="text-xs text-text-muted">
            {[
              vendor(ea),
              categoryLabel(text(ea, "strategyType", "strategy_type")),
              versionLabel(ea),
              priceLabel(ea),
            ]
              .filter(Boolean)
              .join(" · ")}
          </div>
          <Stars ea={ea} />
          <p className="text-sm">{text(ea, "verdict") || text(ea, "excerpt")}</p>
          {text(ea, "descriptionMd") && (
            <p className="whitespace-pre-wrap text-xs text-text-muted">
              {text(ea, "descriptionMd")}
            </p>
          )}
          <div className="flex flex-wrap gap-1">
            {chips.map((c) => (
              <span key={c} className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
                {c}
              </span>
            ))}
          </div>
        </div>
      </section>
      <section className="space-y-3">
        <div className="flex flex-wrap items-center gap-2">
          <h2 className="text-sm font-semibold">{t("ea.detail.runs_title")}</h2>
          <span className="text-xs text-text-muted">
            {t("ea.detail.runs_count", { shown: runs.length, total: runs.length })}
          </span>
          <span className="flex-1" />
          <select
            aria-label={t("ea.detail.sort_aria")}
            className="rounded-md border border-border-subtle bg-bg-surface px-2 py-1 text-xs"
            value={sort}
            onChange={(e) => setSort(e.target.value)}
          >
            {RUN_SORTS.map((s) => (
              <option key={s} value={s}>
                {t(`ea.detail.sort_${s}`)}
              </option>
            ))}
          </select>
        </div>
        {runs.length === 0 ? (
          <div className="kv-card p-6 text-center">
            <div className="text-sm font-semibold">{t("ea.detail.empty_no_runs_title")}</div>
            <div className="text-xs text-text-muted">{t("ea.detail.empty_no_runs_desc")}</div>
          </div>
        ) : (
          <div className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3">
            {runs.map((run) => (
              <RunCard
                key={runId(run)}
                run={run}
                cached={d.cachedByRunId[runId(run)]}
                preview={preview}
                opening={opening === runId(run)}
                onOpen={() => void open(run)}
              />
            ))}
          </div>
        )}
      </section>
    </div>
  );
}

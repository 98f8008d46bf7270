// One EA of the library: its review summary and its published test runs, each of which opens
// for analysis as a read-only account.
import { useState } from "react";
import { useNavigate, useParams, useSearchParams } from "react-router-dom";
import { ArrowLeft, RefreshCw } from "lucide-react";
import { Button, ErrorState, LoadingState } from "../../components/analysis";
import { t } from "../../i18n";
import {
  Cover,
  RiskBadge,
  Stars,
  StatusBadge,
  categoryLabel,
  showStatus,
} from "../../features/ea-library/EaParts";
import {
  displayName,
  filterRuns,
  isRec,
  list,
  priceLabel,
  runId,
  sortRuns,
  text,
  vendor,
  type Rec,
} from "../../features/ea-library/eaModel";
import { openSafeLink } from "../../features/ea-library/links";
import { openEaRun } from "../../features/ea-library/openRun";
import { distinctValues, reviewCards, versionLabel } from "../../features/ea-library/review";
import { useEaLibraryDetail } from "../../features/ea-library/useEaLibrary";
import { VideoDialog, type VideoTarget } from "../../features/ea-library/VideoDialog";
import { CompareTable } from "./CompareTable";
import { ReviewCards } from "./ReviewCards";
import { RunCard } from "./RunCard";

const RUN_SORTS = ["date_desc", "date_asc", "profit_desc", "drawdown_asc", "trades_desc"];
const selectClass = "rounded-md border border-border-subtle bg-bg-surface px-2 py-1 text-xs";

function RunFilter(props: {
  values: string[];
  value: string;
  aria: string;
  all: string;
  onChange: (v: string) => void;
}) {
  if (props.values.length <= 1) return null;
  return (
    <select
      aria-label={t(props.aria)}
      className={selectClass}
      value={props.value}
      onChange={(e) => props.onChange(e.target.value)}
    >
      <option value="">{t(props.all)}</option>
      {props.values.map((v) => (
        <option key={v} value={v}>
          {v}
        </option>
      ))}
    </select>
  );
}

export function EaLibraryDetailPage() {
  const { eaId = "" } = useParams();
  const [params] = useSearchParams();
  const preview = params.get("preview") === "1";
  const navigate = useNavigate();
  const d = useEaLibraryDetail(eaId, preview);
  const [sort, setSort] = useState("date_desc");
  const [symbol, setSymbol] = useState("");
  const [timeframe, setTimeframe] = useState("");
  const [compare, setCompare] = useState(false);
  const [opening, setOpening] = useState<string | null>(null);
  const [video, setVideo] = useState<VideoTarget | null>(null);
  const back = (
    <Button
      size="sm"
      variant="ghost"
      onClick={() => navigate(`/ea-library${preview ? "?preview=1" : ""}`)}
    >
      <ArrowLeft className="h-3.5 w-3.5" />
      {t("ea_library.detail.back")}
    </Button>
  );
  if (d.loading && !d.detail) {
    return (
      <div className="space-y-4 p-6" data-page="ea-library-detail">
        {back}
        <LoadingState text={t("ea_library.detail.loading")} />
      </div>
    );
  }
  const ea = d.detail && isRec(d.detail.ea) ? d.detail.ea : null;
  if (d.error || !ea) {
    return (
      <div className="space-y-4 p-6" data-page="ea-library-detail">
        {back}
        <ErrorState
          title={t("ea_library.detail.load_failed")}
          description={d.error ?? t("ea_library.detail.not_found")}
          action={<Button onClick={d.refresh}>{t("ea_library.retry")}</Button>}
        />
      </div>
    );
  }
  const allRuns = Array.isArray(d.detail?.runs) ? d.detail.runs.filter(isRec) : [];
  const symbols = distinctValues(allRuns, "symbol");
  const timeframes = distinctValues(allRuns, "timeframe");
  const runs = sortRuns(
    filterRuns(allRuns, symbols.length > 1 ? symbol : "", timeframes.length > 1 ? timeframe : ""),
    sort,
  );
  const total = d.hydrating ? Number(ea.runCount) || 0 : allRuns.length;
  const name = displayName(ea);
  const strategy = categoryLabel(text(ea, "strategyType", "strategy_type"));
  const cards = reviewCards(ea, allRuns, strategy);
  const chips = [...list(ea, "symbols"), ...list(ea, "timeframes"), ...list(ea, "tags")].slice(
    0,
    10,
  );
  const eaVideo = text(ea, "videoUrl", "video_url");
  const eaProduct = text(ea, "productUrl", "product_url");
  const eaReview = text(ea, "reviewUrl", "review_url");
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
  const runVideo = (run: Rec): VideoTarget => ({
    title: text(run, "title") || name,
    url: text(run, "videoUrl", "video_url"),
    summary: t("ea_library.detail.run_video_summary", {
      symbol: text(run, "symbol") || t("ea_library.detail.unknown_symbol"),
      timeframe: text(run, "timeframe") || t("ea_library.detail.unknown_timeframe"),
      from: text(run, "dateFrom", "date_from").slice(0, 10) || t("ea_library.detail.unknown"),
      to: text(run, "dateTo", "date_to").slice(0, 10) || t("ea_library.detail.unknown"),
    }),
    ea,
    reviewUrl: text(run, "reviewUrl", "review_url") || eaReview,
    productUrl: eaProduct,
  });
  return (
    <div className="space-y-4 p-6" data-page="ea-library-detail">
      {d.remoteError && (
        <div
          role="status"
          className="rounded-md border border-amber-500/40 bg-amber-500/10 px-3 py-2 text-xs"
        >
          {t("ea_library.detail.remote_unavailable")} {d.remoteError}
        </div>
      )}
      {d.hydrating && (
        <div role="status" className="text-xs text-text-muted">
          {t("ea_library.detail.loading")}
        </div>
      )}
      <div className="flex items-center gap-2">
        {back}
        <span className="flex-1" />
        <Button size="sm" onClick={d.refresh} disabled={d.loading}>
          <RefreshCw className={`h-3.5 w-3.5 ${d.loading ? "kv-spin" : ""}`} />
          {t("ea_library.refresh")}
        </Button>
      </div>
      <section className="kv-card flex flex-wrap gap-4 p-4">
        <Cover ea={ea} className="h-40 w-40 rounded-lg" />
        <div className="min-w-0 flex-1 space-y-2">
          <div className="flex flex-wrap items-center gap-2">
            <h1 className="text-lg font-semibold">{name}</h1>
            {showStatus(text(ea, "contentStatus"), preview) && (
              <StatusBadge status={text(ea, "contentStatus") || "publish"} />
            )}
            <RiskBadge level={text(ea, "riskLevel", "risk_level")} />
          </div>
          <div className="text-xs text-text-muted">
            {[vendor(ea), strategy, versionLabel(ea), priceLabel(ea)].filter(Boolean).join(" · ")}
          </div>
          <Stars ea={ea} />
          <p className="text-sm">{text(ea, "verdict") || text(ea, "excerpt")}</p>
          {text(ea, "descriptionMd") && (
            <p className="whitespace-pre-wrap text-xs text-text-muted">
              {text(ea, "descriptionMd")}
            </p>
          )}
          <div className="flex flex-wrap gap-1">
            {chips.map((c, i) => (
              <span key={i} className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
                {c}
              </span>
            ))}
          </div>
          <ReviewCards cards={cards} />
          {(eaVideo || eaProduct) && (
            <div className="flex flex-wrap gap-2">
              {eaVideo && (
                <Button
                  size="sm"
                  onClick={() =>
                    setVideo({
                      title: name,
                      url: eaVideo,
                      summary: text(ea, "verdict") || text(ea, "excerpt"),
                      ea,
                      reviewUrl: eaReview,
                      productUrl: eaProduct,
                    })
                  }
                >
                  {t("ea_library.review_video")}
                </Button>
              )}
              {eaProduct && (
                <Button size="sm" variant="outline" onClick={() => void openSafeLink(eaProduct)}>
                  {t("ea_library.detail.product_page")}
                </Button>
              )}
            </div>
          )}
        </div>
      </section>
      <section className="space-y-3">
        <div className="flex flex-wrap items-center gap-2">
          <h2 className="text-sm font-semibold">{t("ea_library.detail.runs_title")}</h2>
          <span className="text-xs text-text-muted">
            {t("ea_library.detail.runs_count", { shown: runs.length, total })}
          </span>
          <span className="flex-1" />
          {runs.length > 1 && (
            <Button size="sm" variant="outline" onClick={() => setCompare((c) => !c)}>
              {t(
                compare ? "ea_library.detail.compare_collapse" : "ea_library.detail.compare_expand",
              )}
            </Button>
          )}
          <RunFilter
            values={symbols}
            value={symbol}
            aria="ea_library.detail.filter_symbol_aria"
            all="ea_library.all_symbols"
            onChange={setSymbol}
          />
          <RunFilter
            values={timeframes}
            value={timeframe}
            aria="ea_library.detail.filter_timeframe_aria"
            all="ea_library.all_timeframes"
            onChange={setTimeframe}
          />
          <select
            aria-label={t("ea_library.detail.sort_aria")}
            className={selectClass}
            value={sort}
            onChange={(e) => setSort(e.target.value)}
          >
            {RUN_SORTS.map((s) => (
              <option key={s} value={s}>
                {t(`ea_library.detail.sort_${s}`)}
              </option>
            ))}
          </select>
        </div>
        {d.hydrating && allRuns.length === 0 ? (
          <div className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3" aria-busy="true">
            {[0, 1, 2].map((i) => (
              <div key={i} className="kv-card h-48 animate-pulse" data-run-placeholder />
            ))}
          </div>
        ) : allRuns.length === 0 || runs.length === 0 ? (
          <div className="kv-card p-6 text-center">
            <div className="text-sm font-semibold">
              {t(
                allRuns.length === 0
                  ? "ea_library.detail.empty_no_runs_title"
                  : "ea_library.detail.empty_filtered_title",
              )}
            </div>
            <div className="text-xs text-text-muted">
              {t(
                allRuns.length === 0
                  ? "ea_library.detail.empty_no_runs_desc"
                  : "ea_library.detail.empty_filtered_desc",
              )}
            </div>
          </div>
        ) : (
          <>
            {compare && runs.length > 1 && <CompareTable runs={runs} />}
            <div className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3">
              {runs.map((run) => (
                <RunCard
                  key={runId(run)}
                  run={run}
                  cached={d.cachedByRunId[runId(run)]}
                  preview={preview}
                  opening={opening === runId(run)}
                  onOpen={() => void open(run)}
                  onVideo={() => setVideo(runVideo(run))}
                  onReview={() => void openSafeLink(text(run, "reviewUrl", "review_url"))}
                />
              ))}
            </div>
          </>
        )}
      </section>
      <VideoDialog target={video} onClose={() => setVideo(null)} />
    </div>
  );
}

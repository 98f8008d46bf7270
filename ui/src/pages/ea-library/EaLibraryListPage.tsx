// The EA library: a searchable, filterable grid of reviewed EAs, shown from what is held locally
// at once and refreshed from the web API.
import { useEffect, useState } from "react";
import { useNavigate, useSearchParams } from "react-router-dom";
import { Loader2, RefreshCw } from "lucide-react";
import { Button, EmptyState, ErrorState, PageHeader } from "../../components/analysis";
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
  CATEGORIES,
  RISKS,
  SORTS,
  displayName,
  list,
  showVersionOnCard,
  subtitleOf,
  text,
  vendor,
  type Filters,
  type Rec,
} from "../../features/ea-library/eaModel";
import { useEaLibraryList } from "../../features/ea-library/useEaLibrary";
import { VideoDialog, type VideoTarget } from "../../features/ea-library/VideoDialog";

export { EaContextBar } from "../../frame/EaContextBar";

const selectClass = "rounded-md border border-border-subtle bg-bg-surface px-2 py-1 text-xs";

function EaCard({ ea, preview, onVideo }: { ea: Rec; preview: boolean; onVideo: () => void }) {
  const navigate = useNavigate();
  const status = text(ea, "contentStatus");
  const count = Number(ea.runCount) || 0;

  const sub =
    subtitleOf(ea) ||
    (showVersionOnCard(ea) && text(ea, "version")
      ? t("ea_library.runs_version", { count, version: text(ea, "version").replace(/^v/i, "") })
      : t("ea_library.runs_count_card", { count }));
  const id = String(ea.id ?? "");
  const go = () => navigate(`/ea-library/${encodeURIComponent(id)}${preview ? "?preview=1" : ""}`);
  return (
    <div
      role="link"
      tabIndex={0}
      data-ea={id}
      className="kv-card flex cursor-pointer flex-col overflow-hidden text-left transition hover:ring-2 hover:ring-accent/40"
      onClick={go}
      onKeyDown={(e) => {
        if (e.target === e.currentTarget && (e.key === "Enter" || e.key === " ")) {
          e.preventDefault();
          go();
        }
      }}
    >
      <div className="relative">
        <Cover ea={ea} className="aspect-square w-full" />
        <div className="absolute left-2 top-2 flex gap-1">
          {ea.featured === true && (
            <span className="rounded bg-accent px-1.5 py-0.5 text-[10px] text-white">
              {t("ea_library.featured")}
            </span>
          )}
          {showStatus(status, preview) && <StatusBadge status={status || "publish"} />}
        </div>
        {text(ea, "videoUrl", "video_url") && (
          <button
            type="button"
            className="absolute bottom-2 right-2 rounded bg-black/70 px-1.5 py-0.5 text-[10px] text-white"
            onClick={(e) => {
              e.stopPropagation();
              onVideo();
            }}
          >
            {t("ea_library.review_video")}
          </button>
        )}
      </div>
      <div className="flex flex-1 flex-col gap-1 p-3">
        <div className="flex items-start justify-between gap-2">
          <span className="text-sm font-semibold break-words">{displayName(ea)}</span>
          <RiskBadge level={text(ea, "riskLevel", "risk_level")} />
        </div>
        <div className="text-[11px] text-text-muted">
          {[vendor(ea), categoryLabel(text(ea, "strategyType", "strategy_type"))]
            .filter(Boolean)
            .join(" · ")}
        </div>
        <Stars ea={ea} />
        <div className="mt-auto flex justify-between pt-2 text-[11px] text-text-muted">
          <span>{sub}</span>
          <span>{text(ea, "publishDate", "publish_date").slice(0, 10)}</span>
        </div>
      </div>
    </div>
  );
}

export function EaLibraryListPage() {
  const lib = useEaLibraryList();
  const [params, setParams] = useSearchParams();
  const [typed, setTyped] = useState("");
  const [video, setVideo] = useState<VideoTarget | null>(null);
  const f = lib.filterState;
  const wantsPreview = params.get("preview") === "1";
  const { canPreview, updateFilter } = lib;
  useEffect(() => {
    if (wantsPreview && canPreview && !f.preview) updateFilter({ preview: true });
  }, [wantsPreview, canPreview, f.preview, updateFilter]);

  const facets = lib.filters as Rec;
  const risks = list(facets, "riskLevels").length ? list(facets, "riskLevels") : [...RISKS];
  const symbols = list(facets, "symbols");
  const timeframes = list(facets, "timeframes");
  // Each select: the filter it sets, its label, its options (value, text) and its "all" text.
  const selects: [keyof Filters, string, [string, string][], string?][] = [
    [
      "category",
      "ea_library.filter_category",
      CATEGORIES.map(([zh, code]) => [zh, t(`ea_library.category.${code}`)]),
      "ea_library.all_categories",
    ],
    [
      "riskLevel",
      "ea_library.filter_risk",
      risks.map((r) => [r, RISKS.includes(r as never) ? t(`ea_library.risk.${r}`) : r]),
      "ea_library.all_risks",
    ],
    ["symbol", "ea_library.filter_symbol", symbols.map((s) => [s, s]), "ea_library.all_symbols"],
    [
      "timeframe",
      "ea_library.filter_timeframe",
      timeframes.map((s) => [s, s]),
      "ea_library.all_timeframes",
    ],
    ["sort", "ea_library.sort_aria", SORTS.map((s) => [s, t(`ea_library.sort_${s}`)])],
  ];
  const filtered = !!(f.query || f.category || f.riskLevel || f.symbol || f.timeframe);
  const busy = lib.loading || lib.refreshing;
  const items = lib.items;

  const setPreview = (on: boolean) => {
    const next = new URLSearchParams(params);
    if (on) next.set("preview", "1");
    else next.delete("preview");
    setParams(next, { replace: true });
    updateFilter({ preview: on });
  };

  return (
    <div className="space-y-4 p-6" data-page="ea-library">
      <PageHeader title={t("nav.ea_library")} />
      <div className="flex flex-wrap items-center gap-2">
        <form
          role="search"
          aria-label={t("ea_library.search_aria")}
          onSubmit={(e) => {
            e.preventDefault();
            updateFilter({ query: typed });
          }}
          className="flex gap-1"
        >
          <input
            className={`${selectClass} w-56`}
            value={typed}
            placeholder={t("ea_library.search_placeholder")}
            onChange={(e) => setTyped(e.target.value)}
          />
          <Button size="sm" type="submit">
            {t("ea_library.search_submit")}
          </Button>
        </form>
        {selects.map(([key, label, options, all]) =>
          options.length === 0 ? null : (
            <select
              key={key}
              aria-label={t(label)}
              className={selectClass}
              value={f[key] as string}
              onChange={(e) => updateFilter({ [key]: e.target.value })}
            >
              {all && <option value="">{t(all)}</option>}
              {options.map(([value, text]) => (
                <option key={value} value={value}>
                  {text}
                </option>
              ))}
            </select>
          ),
        )}
        {canPreview && (
          <label className="flex items-center gap-1 text-xs">
            <input
              type="checkbox"
              checked={f.preview}
              onChange={(e) => setPreview(e.target.checked)}
            />
            {t("ea_library.preview_draft")}
          </label>
        )}
        {filtered && (
          <Button
            size="sm"
            variant="ghost"
            onClick={() => {
              setTyped("");
              lib.clearFilters();
            }}
          >
            {t("ea_library.clear_filters")}
          </Button>
        )}
        <span className="flex-1" />
        <Button size="sm" disabled={busy} onClick={lib.refresh}>
          <RefreshCw className={`h-3.5 w-3.5 ${busy ? "kv-spin" : ""}`} />
          {t(busy ? "ea_library.refreshing" : "ea_library.refresh")}
        </Button>
      </div>
      {lib.remoteError && (items.length > 0 || filtered) && (
        <div
          role="status"
          className="rounded-md border border-amber-500/40 bg-amber-500/10 px-3 py-2 text-xs"
        >
          {t(
            items.length > 0
              ? "ea_library.remote_unavailable_cached"
              : "ea_library.remote_unavailable_empty",
          )}{" "}
          {lib.remoteError}
        </div>
      )}
      <div className="sr-only" aria-live="polite">
        {lib.refreshing ? t("ea_library.syncing_bg") : ""}
      </div>
      {lib.loading && items.length === 0 ? (
        <div
          className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4"
          aria-label={t("ea_library.loading_list")}
        >
          {Array.from({ length: 8 }, (_, i) => (
            <div key={i} className="kv-card h-64 animate-pulse" />
          ))}
        </div>
      ) : lib.error && items.length === 0 ? (
        <ErrorState
          title={t("ea_library.load_failed")}
          description={lib.error}
          action={<Button onClick={lib.refresh}>{t("ea_library.retry")}</Button>}
        />
      ) : items.length === 0 ? (
        <EmptyState
          title={t(filtered ? "ea_library.empty_filtered_title" : "ea_library.empty_none_title")}
          description={t(
            filtered ? "ea_library.empty_filtered_desc" : "ea_library.empty_none_desc",
          )}
        />
      ) : (
        <>
          <div className="text-xs text-text-muted">
            {t("ea_library.count_total", { count: lib.listTotal })}
            {items.length < lib.listTotal &&
              ` · ${t("ea_library.count_loaded", { count: items.length })}`}
          </div>
          <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
            {items.map((ea) => (
              <EaCard
                key={String(ea.id)}
                ea={ea}
                preview={f.preview}
                onVideo={() =>
                  setVideo({
                    title: displayName(ea),
                    url: text(ea, "videoUrl", "video_url"),
                    summary: text(ea, "verdict") || text(ea, "excerpt"),
                    ea,
                    reviewUrl: text(ea, "reviewUrl", "review_url"),
                    productUrl: text(ea, "productUrl", "product_url"),
                  })
                }
              />
            ))}
          </div>
          {lib.hasMore && (
            <div className="flex justify-center">
              <Button onClick={lib.loadMore} disabled={lib.loadingMore}>
                {lib.loadingMore && <Loader2 className="h-3.5 w-3.5 kv-spin" />}
                {t("ea_library.load_more")}
              </Button>
            </div>
          )}
        </>
      )}
      <VideoDialog target={video} onClose={() => setVideo(null)} />
    </div>
  );
}

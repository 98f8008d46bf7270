// One published run of an EA: its period, test conditions, four metrics, links and the button
// that opens it for analysis.
import { Loader2 } from "lucide-react";
import { Button } from "../../components/analysis";
import { t } from "../../i18n";
import { formatCurrency } from "../../lib/format";
import { useAppStore } from "../../stores/appStore";
import { StatusBadge, showStatus } from "../../features/ea-library/EaParts";
import { firstMetric, hasViewPack, runId, text, type Rec } from "../../features/ea-library/eaModel";
import { CARD_METRICS } from "../../features/ea-library/runMetrics";

export interface RunCardProps {
  run: Rec;
  cached: Rec | undefined;
  preview: boolean;
  opening: boolean;
  onOpen: () => void;
  onVideo: () => void;
  onReview: () => void;
}

const day = (run: Rec, ...keys: string[]) =>
  text(run, ...keys).slice(0, 10) || t("ea_library.detail.unknown");

export function RunCard({
  run,
  cached,
  preview,
  opening,
  onOpen,
  onVideo,
  onReview,
}: RunCardProps) {
  const status = useAppStore((s) => s.sidecarStatus);
  const openable = !!cached || hasViewPack(run);
  const ready = status === "ready";
  const label = !ready
    ? t(
        status === "starting"
          ? "ea_library.detail.disabled_preparing"
          : "ea_library.detail.disabled_unavailable",
      )
    : !openable
      ? t("ea_library.run.viewpack_pending")
      : t(cached ? "ea_library.run.open_data" : "ea_library.run.download_analyze");
  const initial = typeof run.initialBalance === "number" ? run.initialBalance : undefined;
  const quality =
    text(run, "modelingQuality") ||
    (typeof run.modelingQuality === "number" ? String(run.modelingQuality) : "");
  const episode =
    text(run, "episodeNo") || (typeof run.episodeNo === "number" ? String(run.episodeNo) : "");
  const status_ = text(run, "contentStatus");
  return (
    <div className="kv-card space-y-2 p-4" data-run={runId(run)}>
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-sm font-semibold">{text(run, "title") || runId(run)}</span>
        {showStatus(status_, preview) && <StatusBadge status={status_ || "publish"} />}
        {cached && (
          <span className="rounded bg-emerald-500/15 px-1.5 py-0.5 text-[10px] text-emerald-600">
            {t("ea_library.run.ready")}
          </span>
        )}
      </div>
      <div className="text-[11px] text-text-muted">
        {`${day(run, "dateFrom", "date_from")} → ${day(run, "dateTo", "date_to")}`}
      </div>
      <div className="flex flex-wrap gap-1 text-[10px]">
        {[
          text(run, "platform") || "MT4",
          text(run, "symbol") || t("ea_library.detail.unknown_symbol"),
          text(run, "timeframe") || t("ea_library.detail.unknown_timeframe"),
          initial !== undefined
            ? t("ea_library.detail.initial", { value: formatCurrency(initial) })
            : "",
          quality ? t("ea_library.detail.quality", { value: quality }) : "",
        ]
          .filter(Boolean)
          .map((c, i) => (
            <span key={i} className="rounded bg-bg-hover px-1.5 py-0.5">
              {c}
            </span>
          ))}
      </div>
      <div className="grid grid-cols-2 gap-2 text-xs">
        {CARD_METRICS.map(([key, aliases, fmt]) => {
          const v = firstMetric(run.metrics, ...aliases);
          return (
            <div key={key}>
              <div className="text-text-muted">{t(key)}</div>
              <div className="font-semibold">{v === undefined ? "—" : fmt(v)}</div>
            </div>
          );
        })}
      </div>
      {episode && (
        <div className="text-[11px] text-text-muted">
          {t("ea_library.detail.episode", { n: episode })}
        </div>
      )}
      <div className="flex flex-wrap items-center gap-2">
        {text(run, "videoUrl", "video_url") && (
          <Button
            size="sm"
            variant="outline"
            title={t("ea_library.detail.run_video_title")}
            onClick={onVideo}
          >
            {t("ea_library.review_video")}
          </Button>
        )}
        {text(run, "reviewUrl", "review_url") && (
          <Button size="sm" variant="outline" onClick={onReview}>
            {t("ea_library.detail.review_page")}
          </Button>
        )}
        <span className="flex-1" />
        <Button
          size="sm"
          variant={openable ? "default" : "outline"}
          disabled={!ready || opening}
          title={openable ? undefined : t("ea_library.run.viewpack_pending_title")}
          onClick={onOpen}
        >
          {opening && <Loader2 className="h-3.5 w-3.5 kv-spin" />}
          {label}
        </Button>
      </div>
    </div>
  );
}

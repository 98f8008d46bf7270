// The share poster: an image of the account's key figures and equity sparkline, rendered in a
// dialog to save or copy.
import { toPng } from "html-to-image";
import QRCode from "qrcode";
import { useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import type { Metrics } from "../../features/metric-views";
import { dataUrlToBlob } from "../analysis/dataUrl";
import { CloseIcon, CopyIcon, DownloadIcon } from "../analysis/icons";
import {
  dateLocale,
  posterFileName,
  posterTiles,
  sparklineValues,
  websiteHost,
} from "./posterModel";
import { DEFAULT_POSTER_BRAND, type PosterBrand } from "./posterSettings";
import { PosterSparkline } from "./Sparkline";
import { formatDate } from "../../lib/format";

export interface SharePosterProps {
  open: boolean;
  onClose: () => void;
  metrics?: Metrics | null;
  accountName?: string;
  subtitle?: string;
  brand?: PosterBrand;
}

const POSTER_BACKGROUND = "#f3efe6";

export function SharePoster(props: SharePosterProps) {
  if (!props.open) return null;
  return createPortal(<PosterDialog {...props} />, document.body);
}

function PosterDialog({
  onClose,
  metrics,
  accountName,
  subtitle,
  brand = DEFAULT_POSTER_BRAND,
}: SharePosterProps) {
  const { t, i18n } = useTranslation();
  const posterRef = useRef<HTMLDivElement>(null);
  const mounted = useRef(true);
  const [qr, setQr] = useState<string | null>(null);
  const [generating, setGenerating] = useState(false);
  const [copying, setCopying] = useState(false);
  const [today] = useState(() => new Date());
  const busy = generating || copying;
  const host = websiteHost(brand.websiteUrl);

  useEffect(() => {
    mounted.current = true;
    let live = true;
    setQr(null);
    QRCode.toDataURL(brand.websiteUrl, {
      margin: 1,
      width: 220,
      errorCorrectionLevel: "M",
      color: { dark: "#111914", light: "#ffffff" },
    }).then(
      (url) => live && setQr(url),
      () => live && setQr(null),
    );
    return () => {
      live = false;
      mounted.current = false;
    };
  }, [brand.websiteUrl]);

  const busyRef = useRef(busy);
  busyRef.current = busy;
  const close = () => {
    if (!busyRef.current) onClose();
  };
  const closeRef = useRef(close);
  closeRef.current = close;
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") closeRef.current();
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);

  const render = async (): Promise<string | null> => {
    if (!metrics || !posterRef.current) return null;
    return toPng(posterRef.current, { pixelRatio: 2, backgroundColor: POSTER_BACKGROUND });
  };

  const download = async () => {
    setGenerating(true);
    try {
      const url = await render();
      if (!url) return;
      const link = document.createElement("a");
      link.href = url;
      link.download = posterFileName(t("components.share_poster.file_name"), new Date());
      document.body.appendChild(link);
      link.click();
      link.remove();
    } catch {
      toast.error(t("components.share_poster.export_failed"));
    } finally {
      if (mounted.current) setGenerating(false);
    }
  };

  const copy = async () => {
    setCopying(true);
    try {
      if (
        typeof ClipboardItem === "undefined" ||
        typeof navigator.clipboard?.write !== "function"
      ) {
        throw new Error(t("components.share_poster.clipboard_unsupported"));
      }
      const url = await render();
      if (!url) return;
      const blob = dataUrlToBlob(url);
      await navigator.clipboard.write([new ClipboardItem({ [blob.type]: blob })]);
      toast.success(t("components.share_poster.copied"));
    } catch (error) {
      const message = error instanceof Error && error.message ? error.message : "";
      toast.error(message || t("components.share_poster.copy_failed"));
    } finally {
      if (mounted.current) setCopying(false);
    }
  };

  const ready = Boolean(metrics) && qr !== null && !busy;
  const name = accountName?.trim() || t("components.share_poster.default_account");
  const tiles = metrics ? posterTiles(metrics, t) : null;

  return (
    <div className="kv-poster-overlay" onMouseDown={(e) => e.target === e.currentTarget && close()}>
      <div
        className="kv-poster-panel"
        role="dialog"
        aria-modal="true"
        aria-label={t("components.share_poster.preview_title")}
      >
        <div className="kv-poster-panel__header">
          <h2 className="kv-poster-panel__title">{t("components.share_poster.preview_title")}</h2>
          <div className="kv-poster-panel__actions">
            <button
              type="button"
              className="kv-btn kv-btn--outline kv-btn--size-sm"
              disabled={!ready}
              onClick={copy}
            >
              <CopyIcon size={14} />
              {copying
                ? t("components.share_poster.copying")
                : t("components.share_poster.copy_poster")}
            </button>
            <button
              type="button"
              className="kv-btn kv-btn--default kv-btn--size-sm"
              disabled={!ready}
              onClick={download}
            >
              <DownloadIcon size={14} />
              {generating
                ? t("components.share_poster.generating")
                : t("components.share_poster.download_png")}
            </button>
            <button
              type="button"
              className="kv-btn kv-btn--ghost kv-btn--size-icon"
              aria-label={t("components.share_poster.close_preview")}
              title={t("components.share_poster.close_preview")}
              disabled={busy}
              onClick={close}
            >
              <CloseIcon />
            </button>
          </div>
        </div>

        <div ref={posterRef} className="kv-poster">
          <div className="kv-poster__band">
            <div className="kv-poster__card">
              <div className="kv-poster__top">
                <div>
                  <div className="kv-poster__name">{name}</div>
                  {subtitle ? <div className="kv-poster__subtitle">{subtitle}</div> : null}
                  <div
                    className={
                      subtitle
                        ? "kv-poster__date kv-poster__date--after-subtitle"
                        : "kv-poster__date"
                    }
                  >
                    {formatDate(today, dateLocale(i18n?.language))}
                  </div>
                </div>
                <span className="kv-poster__badge">{t("components.share_poster.badge")}</span>
              </div>
              <PosterSparkline values={metrics ? sparklineValues(metrics) : []} />
            </div>
          </div>

          <div className="kv-poster__body">
            {tiles ? (
              <>
                <div className="kv-poster__large">
                  {tiles.large.map((tile) => (
                    <div key={tile.labelKey} className="kv-poster__tile-lg">
                      <div className="kv-poster__tile-label">{t(tile.labelKey)}</div>
                      <div className={`kv-poster__tile-value kv-poster__tile-value--${tile.tone}`}>
                        {tile.value}
                      </div>
                      <div className="kv-poster__tile-detail">{tile.detail}</div>
                    </div>
                  ))}
                </div>
                <div className="kv-poster__small">
                  {tiles.small.map((tile) => (
                    <div key={tile.labelKey} className="kv-poster__tile-sm">
                      <div className="kv-poster__tile-sm-label">{t(tile.labelKey)}</div>
                      <div
                        className="kv-poster__tile-sm-value"
                        style={tile.color ? { color: tile.color } : undefined}
                      >
                        {tile.value}
                      </div>
                    </div>
                  ))}
                </div>
              </>
            ) : (
              <div className="kv-poster__no-data">{t("components.share_poster.no_data")}</div>
            )}
          </div>

          <div className="kv-poster__footer">
            <div>
              <div className="kv-poster__brand">{t("components.share_poster.brand_name")}</div>
              <div className="kv-poster__slogan">{brand.slogan}</div>
              <div className="kv-poster__host">{host}</div>
            </div>
            <div className="kv-poster__qr-block">
              <div className="kv-poster__qr-lines">
                {t("components.share_poster.website_qr_line1")}
                <br />
                {t("components.share_poster.website_qr_line2", { host })}
              </div>
              {qr ? (
                <img
                  className="kv-poster__qr"
                  src={qr}
                  alt={t("components.share_poster.website_qr_alt")}
                />
              ) : (
                <div className="kv-poster__qr kv-poster__qr--text">{host}</div>
              )}
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}

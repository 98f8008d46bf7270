import { useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { toast } from "sonner";
import { X } from "lucide-react";
import QRCode from "qrcode";
import { toPng } from "html-to-image";
import {
  dataUrlToBlob,
  formatCurrency,
  formatNumber,
  formatPercent,
} from "../components/formatters";
import { builtinBrand, WEBSITE_URL } from "../frame/brand";
import { displayLocale, t } from "../i18n";
import {
  posterFigures,
  posterFileName,
  posterReturnView,
  posterTotalReturn,
  returnViewLabel,
  sparklinePath,
  sparklineValues,
} from "./posterMath";

type Rec = Record<string, unknown>;

function Sparkline({ metrics }: { metrics: Rec }) {
  const values = sparklineValues(metrics);
  if (values.length < 2)
    return (
      <div
        className="mt-3.5 flex h-[138px] items-center justify-center rounded-[14px] border text-xs"
        style={{ borderColor: "rgba(232,213,150,0.18)", color: "#8c927d" }}
      >
        {t("components.share_poster.no_equity_curve")}
      </div>
    );
  const up = values[values.length - 1] >= values[0];
  const color = up ? "#58e69b" : "#ff6d6d";
  const path = sparklinePath(values);
  const min = Math.min(...values);
  const range = Math.max(...values) - min || 1;
  const lastY = 138 - 18 - ((values[values.length - 1] - min) / range) * (138 - 36);
  return (
    <div className="mt-3.5">
      <svg viewBox="0 0 380 138" preserveAspectRatio="none" style={{ width: "100%", height: 150 }}>
        <defs>
          <linearGradient id="poster-fill" x1="0" y1="0" x2="0" y2="1">
            <stop offset="0%" stopColor={color} stopOpacity={0.32} />
            <stop offset="100%" stopColor={color} stopOpacity={0.02} />
          </linearGradient>
        </defs>
        <path d={`${path} L380,138 L0,138 Z`} fill="url(#poster-fill)" />
        <line x1="0" y1="137" x2="380" y2="137" stroke="rgba(232,213,150,0.2)" />
        <path
          d={path}
          fill="none"
          stroke={color}
          strokeWidth={3.2}
          strokeLinecap="round"
          strokeLinejoin="round"
        />
        <circle
          cx={380}
          cy={lastY}
          r={7}
          fill="rgba(15,21,18,0.82)"
          stroke={color}
          strokeWidth={3}
        />
        <circle cx={380} cy={lastY} r={2.5} fill="#fffdf4" />
      </svg>
      <div className="flex justify-between">
        <span style={{ color: "#8c927d", fontSize: 10 }}>INITIAL {formatCurrency(values[0])}</span>
        <span style={{ color: "#f0e8c9", fontSize: 11, fontWeight: 700 }}>
          FINAL {formatCurrency(values[values.length - 1])}
        </span>
      </div>
    </div>
  );
}

export function SharePoster(props: {
  open: boolean;
  onClose: () => void;
  metrics?: Rec;
  accountName?: string;
  subtitle?: string;
}) {
  const { open, onClose, metrics, accountName, subtitle } = props;
  const poster = useRef<HTMLDivElement>(null);
  const mounted = useRef(true);
  const [qr, setQr] = useState<string | null>(null);
  const [generating, setGenerating] = useState(false);
  const [copying, setCopying] = useState(false);
  const busy = generating || copying;
  const brand = builtinBrand();
  const host = new URL(WEBSITE_URL).host;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  useEffect(() => {
    if (!open) return;
    setQr(null);
    let live = true;
    QRCode.toDataURL(WEBSITE_URL, {
      margin: 1,
      width: 220,
      errorCorrectionLevel: "M",
      color: { dark: "#111914", light: "#ffffff" },
    })
      .then((url) => live && setQr(url))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [open]);
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => e.key === "Escape" && !busy && onClose();
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open, busy, onClose]);
  if (!open) return null;

  const render = async () =>
    poster.current && metrics
      ? toPng(poster.current, { pixelRatio: 2, backgroundColor: "#f3efe6" })
      : null;
  const download = async () => {
    setGenerating(true);
    try {
      const url = await render();
      if (!url) return;
      const a = document.createElement("a");
      a.href = url;
      a.download = posterFileName();
      a.click();
    } catch {
      toast.error(t("components.share_poster.export_failed"));
    } finally {
      if (mounted.current) setGenerating(false);
    }
  };
  const copy = async () => {
    setCopying(true);
    try {
      if (typeof ClipboardItem === "undefined" || !navigator.clipboard?.write)
        throw new Error(t("components.share_poster.clipboard_unsupported"));
      const url = await render();
      if (!url) return;
      const { bytes, type } = dataUrlToBlob(url);
      await navigator.clipboard.write([
        new ClipboardItem({ [type]: new Blob([bytes as BlobPart], { type }) }),
      ]);
      toast.success(t("components.share_poster.copied"));
    } catch (err) {
      toast.error(
        (err instanceof Error && err.message) || t("components.share_poster.copy_failed"),
      );
    } finally {
      if (mounted.current) setCopying(false);
    }
  };

  const m = metrics ?? {};
  const { key: retKey } = posterReturnView(m);
  const { dd, sharpe } = posterFigures(m);
  const name = (accountName ?? "").trim() || t("components.share_poster.default_account");
  const netProfit = Number(m.net_profit);
  const pf = Number(m.profit_factor);
  const canAct = !!metrics && !!qr && !busy;
  const small: [string, string, string?][] = [
    [t("components.share_poster.win_rate"), formatPercent(m.win_rate)],
    [t("components.share_poster.profit_factor"), pf > 0 ? formatNumber(pf) : "N/A"],
    [t("components.share_poster.trade_count"), String(Math.round(Number(m.trade_count) || 0))],
    [
      t("components.share_poster.expectancy"),
      formatCurrency(m.expectancy),
      Number(m.expectancy) >= 0 ? "#088653" : "#c54141",
    ],
    [t("components.share_poster.standardized_sharpe"), formatNumber(sharpe)],
    [t("components.share_poster.sortino"), formatNumber(m.sortino)],
  ];
  return createPortal(
    <div
      className="fixed inset-0 z-[600] flex items-start justify-center overflow-auto bg-black/60 p-4 backdrop-blur-sm"
      onMouseDown={() => !busy && onClose()}
    >
      <div
        className="flex flex-col gap-4 rounded-xl bg-bg-surface p-4 shadow-lg"
        onMouseDown={(e) => e.stopPropagation()}
      >
        <div className="flex items-center gap-2">
          <h2 className="flex-1 text-sm font-semibold">
            {t("components.share_poster.preview_title")}
          </h2>
          <button
            type="button"
            disabled={!canAct}
            onClick={copy}
            className="rounded-md border border-border-default px-3 py-1.5 text-xs disabled:opacity-50"
          >
            {copying
              ? t("components.share_poster.copying")
              : t("components.share_poster.copy_poster")}
          </button>
          <button
            type="button"
            disabled={!canAct}
            onClick={download}
            className="rounded-md bg-accent px-3 py-1.5 text-xs text-white disabled:opacity-50"
          >
            {generating
              ? t("components.share_poster.generating")
              : t("components.share_poster.download_png")}
          </button>
          <button
            type="button"
            disabled={busy}
            aria-label={t("components.share_poster.close_preview")}
            onClick={onClose}
            className="rounded p-1 hover:bg-bg-hover disabled:opacity-50"
          >
            <X className="h-4 w-4" />
          </button>
        </div>
        <div
          ref={poster}
          style={{
            width: 448,
            maxWidth: "calc(100vw - 64px)",
            borderRadius: 22,
            background: "#f3efe6",
            color: "#171914",
            fontFamily: "Bahnschrift, Segoe UI, Microsoft YaHei, sans-serif",
            boxShadow: "0 24px 80px rgba(0,0,0,0.32)",
            overflow: "hidden",
          }}
        >
          <div
            style={{
              padding: 16,
              background: "linear-gradient(160deg, #151812 0%, #202718 46%, #0f1512 100%)",
            }}
          >
            <div
              style={{
                padding: 16,
                borderRadius: 16,
                border: "1px solid rgba(232,213,150,0.28)",
                background: "linear-gradient(rgba(255,255,255,0.055), rgba(255,255,255,0.015))",
              }}
            >
              <div className="flex items-start justify-between gap-2">
                <div>
                  <div
                    style={{
                      color: "#fffdf4",
                      fontSize: 24,
                      fontWeight: 900,
                      lineHeight: 1.12,
                      maxWidth: 294,
                      wordBreak: "break-word",
                    }}
                  >
                    {name}
                  </div>
                  {subtitle && (
                    <div style={{ color: "#e8d596", fontSize: 11, fontWeight: 700, marginTop: 6 }}>
                      {subtitle}
                    </div>
                  )}
                  <div
                    style={{
                      color: "#c5b881",
                      fontSize: 12,
                      fontWeight: 700,
                      marginTop: subtitle ? 3 : 6,
                    }}
                  >
                    {new Date().toLocaleDateString(displayLocale())}
                  </div>
                </div>
                <span
                  style={{
                    color: "#7bf2b5",
                    fontSize: 10,
                    fontWeight: 700,
                    border: "1px solid rgba(83,214,154,0.42)",
                    padding: "5px 9px",
                    borderRadius: 999,
                  }}
                >
                  {t("components.share_poster.badge")}
                </span>
              </div>
              <Sparkline metrics={m} />
            </div>
          </div>
          <div style={{ padding: "18px 20px 16px" }}>
            {!metrics ? (
              <div style={{ textAlign: "center", color: "#6d725f", padding: 28 }}>
                {t("components.share_poster.no_data")}
              </div>
            ) : (
              <>
                <div style={{ display: "grid", gridTemplateColumns: "1.2fr 1fr", gap: 12 }}>
                  {[
                    [
                      t("components.share_poster.net_profit"),
                      formatCurrency(m.net_profit),
                      t("components.share_poster.total_return_basis", {
                        basis: returnViewLabel(retKey),
                        value: formatPercent(posterTotalReturn(m)),
                      }),
                      netProfit >= 0 ? "#087f51" : "#bf3f3f",
                    ],
                    [
                      t("components.share_poster.max_drawdown"),
                      dd.maxDrawdownPct === null ? "—" : formatPercent(dd.maxDrawdownPct),
                      t("components.share_poster.recovery_factor", {
                        value: dd.recoveryFactor === null ? "—" : formatNumber(dd.recoveryFactor),
                      }),
                      "#bf3f3f",
                    ],
                  ].map(([label, value, detail, color]) => (
                    <div
                      key={label}
                      style={{
                        borderRadius: 14,
                        background: "#fffaf0",
                        border: "1px solid #ddd2b5",
                        padding: "13px 14px",
                        boxShadow: "0 10px 24px rgba(38,32,16,0.08)",
                      }}
                    >
                      <div style={{ color: "#737864", fontSize: 11, fontWeight: 700 }}>{label}</div>
                      <div
                        style={{
                          fontSize: 23,
                          fontWeight: 900,
                          lineHeight: 1.2,
                          color,
                          fontFamily: "Consolas, Cascadia Mono, ui-monospace, monospace",
                          fontVariantNumeric: "tabular-nums",
                        }}
                      >
                        {value}
                      </div>
                      <div style={{ color: "#8a8f7b", fontSize: 10 }}>{detail}</div>
                    </div>
                  ))}
                </div>
                <div
                  style={{
                    display: "grid",
                    gridTemplateColumns: "repeat(3, 1fr)",
                    gap: 10,
                    marginTop: 12,
                  }}
                >
                  {small.map(([label, value, color]) => (
                    <div
                      key={label}
                      style={{
                        borderRadius: 12,
                        background: "#ebe3d1",
                        border: "1px solid rgba(118,108,78,0.22)",
                        padding: 10,
                      }}
                    >
                      <div style={{ fontSize: 10, color: "#6d725f", fontWeight: 700 }}>{label}</div>
                      <div
                        style={{
                          fontSize: 17,
                          fontWeight: 850,
                          color: color ?? "#202418",
                          fontFamily: "Consolas, Cascadia Mono, ui-monospace, monospace",
                        }}
                      >
                        {value}
                      </div>
                    </div>
                  ))}
                </div>
              </>
            )}
          </div>
          <div
            style={{
              background: "#171914",
              padding: "15px 18px 18px",
              borderTop: "1px solid rgba(15,21,18,0.2)",
              display: "flex",
              justifyContent: "space-between",
              alignItems: "center",
            }}
          >
            <div>
              <div style={{ color: "#fffdf4", fontSize: 18, fontWeight: 800, lineHeight: 1 }}>
                {t("components.share_poster.brand_name")}
              </div>
              <div style={{ color: "#b7ad83", fontSize: 10, marginTop: 7 }}>{brand.slogan}</div>
              <div style={{ color: "#7c826f", fontSize: 10, marginTop: 4 }}>{host}</div>
            </div>
            <div style={{ display: "flex", alignItems: "center" }}>
              <div style={{ textAlign: "right", color: "#9aa18a", fontSize: 10, lineHeight: 1.45 }}>
                <div>{t("components.share_poster.website_qr_line1")}</div>
                <div>{t("components.share_poster.website_qr_line2", { host })}</div>
              </div>
              <div
                style={{
                  marginLeft: 9,
                  background: "#fff",
                  borderRadius: 10,
                  padding: qr ? 4 : 8,
                  boxShadow: "0 10px 22px rgba(0,0,0,0.28)",
                }}
              >
                {qr ? (
                  <img
                    src={qr}
                    width={76}
                    height={76}
                    alt={t("components.share_poster.website_qr_alt")}
                  />
                ) : (
                  <span style={{ color: "#171914", fontSize: 10 }}>{host}</span>
                )}
              </div>
            </div>
          </div>
        </div>
      </div>
    </div>,
    document.body,
  );
}

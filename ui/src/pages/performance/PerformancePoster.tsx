// The shareable poster of the performance page, drawn off screen and saved or copied as an image.
import { useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { toast } from "sonner";
import { X } from "lucide-react";
import QRCode from "qrcode";
import { toPng } from "html-to-image";
import { formatCurrency, formatMoment, formatPercent } from "../../lib/format";
import { dataUrlToBlob } from "../../components/analysis";
import { builtinBrand, WEBSITE_URL } from "../../frame/brand";
import {
  equityCurveLabel,
  shownDailyRatio,
  standardizedSharpe,
  type EquityCurve,
  type performanceSummary,
} from "../../features/metric-views";
import {
  compactMoney,
  posterFileName,
  ratio,
  sparklinePath,
  type KeyFigure,
} from "./performanceFigures";
import { displayLocale, t } from "../../i18n";
import { sessionLabel, weekdayLabel } from "../../i18n/engineLabels";

type Rec = Record<string, unknown>;

export function PerformancePoster(props: {
  onClose: () => void;
  metrics: Rec;
  summary: ReturnType<typeof performanceSummary>;
  figures: KeyFigure[];
  curve: EquityCurve | null;
  label: string;
  isProject: boolean;
  matrix: Rec[];
  sessions: Rec | null;
}) {
  const {
    onClose,
    metrics: m,
    summary,
    figures,
    curve,
    label,
    isProject,
    matrix,
    sessions,
  } = props;
  const ref = useRef<HTMLDivElement>(null);
  const mounted = useRef(true);
  const [qr, setQr] = useState<string | null>(null);
  const [busy, setBusy] = useState<"download" | "copy" | null>(null);
  const brand = builtinBrand();
  useEffect(() => {
    mounted.current = true;
    QRCode.toDataURL(WEBSITE_URL, {
      margin: 1,
      width: 220,
      errorCorrectionLevel: "M",
      color: { dark: "#102033", light: "#ffffff" },
    })
      .then((u) => mounted.current && setQr(u))
      .catch(() => undefined);
    return () => {
      mounted.current = false;
    };
  }, []);
  useEffect(() => {
    const onKey = (e: KeyboardEvent) => e.key === "Escape" && !busy && onClose();
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [busy, onClose]);

  const render = () =>
    ref.current
      ? toPng(ref.current, { pixelRatio: 2, backgroundColor: "#f4f7fb" })
      : Promise.resolve(null);
  const download = async () => {
    setBusy("download");
    try {
      const url = await render();
      if (!url) return;
      const a = document.createElement("a");
      a.href = url;
      a.download = posterFileName(label);
      a.click();
    } catch (err) {
      toast.error((err instanceof Error && err.message) || t("performance.share_export_failed"));
    } finally {
      if (mounted.current) setBusy(null);
    }
  };
  const copy = async () => {
    setBusy("copy");
    try {
      if (typeof ClipboardItem === "undefined" || !navigator.clipboard?.write)
        throw new Error(t("performance.clipboard_unsupported"));
      const url = await render();
      if (!url) return;
      const blob = dataUrlToBlob(url);
      await navigator.clipboard.write([new ClipboardItem({ [blob.type]: blob })]);
      toast.success(t("performance.share_copied"));
    } catch (err) {
      toast.error((err instanceof Error && err.message) || t("performance.share_copy_failed"));
    } finally {
      if (mounted.current) setBusy(null);
    }
  };
  const values = (curve?.points ?? []).map((p) => Number(p.equity)).filter(Number.isFinite);
  const up = values.length >= 2 && values[values.length - 1] >= values[0];
  const sharpe = shownDailyRatio(m, standardizedSharpe(m));
  const pf = Number(m.profit_factor);
  const cards: [string, string, string][] = [
    [
      t("performance.share_sharpe"),
      ratio(sharpe),
      sharpe !== null && sharpe >= 1 ? "#0f8b65" : "#102033",
    ],
    [t("performance.share_pf"), ratio(m.profit_factor), pf >= 1 ? "#0f8b65" : "#c83232"],
    [
      t("performance.share_max_dd_pct"),
      summary.primaryDrawdownPct === null ? "—" : formatPercent(summary.primaryDrawdownPct),
      "#c83232",
    ],
  ];
  const host = new URL(WEBSITE_URL).host;
  return createPortal(
    <div
      className="fixed inset-0 z-[600] overflow-auto bg-black/60 p-4 backdrop-blur-sm"
      onMouseDown={() => !busy && onClose()}
    >
      <div
        className="mx-auto w-fit space-y-3 rounded-xl bg-bg-surface p-4"
        onMouseDown={(e) => e.stopPropagation()}
      >
        <div className="flex items-center gap-2">
          <h2 className="flex-1 text-sm font-semibold">{t("performance.share_preview")}</h2>
          <button
            type="button"
            disabled={!!busy}
            onClick={copy}
            className="rounded-md border border-border-default px-3 py-1.5 text-xs disabled:opacity-50"
          >
            {busy === "copy" ? t("performance.copying") : t("performance.copy_image")}
          </button>
          <button
            type="button"
            disabled={!!busy}
            onClick={download}
            className="rounded-md bg-accent px-3 py-1.5 text-xs text-white disabled:opacity-50"
          >
            {busy === "download" ? t("performance.generating") : t("performance.download_png")}
          </button>
          <button
            type="button"
            disabled={!!busy}
            aria-label={t("performance.close_share")}
            onClick={onClose}
            className="rounded p-1 hover:bg-bg-hover"
          >
            <X className="h-4 w-4" />
          </button>
        </div>
        <div
          ref={ref}
          style={{
            width: 1280,
            background: "#f4f7fb",
            color: "#102033",
            padding: 40,
            fontFamily: "Microsoft YaHei UI, Segoe UI, sans-serif",
          }}
        >
          <div style={{ fontSize: 14, color: "#5a6b85" }}>
            {brand.siteName} · {t("performance.share_title_suffix")}
          </div>
          <div style={{ fontSize: 32, fontWeight: 800, marginTop: 6 }}>
            {label}{" "}
            <span style={{ fontSize: 14, color: "#5a6b85" }}>
              {isProject ? t("performance.scenario") : t("performance.strategy_account")}
            </span>
          </div>
          <div style={{ fontSize: 13, color: "#5a6b85", marginTop: 4 }}>
            {t("performance.share_meta", {
              range: summary.dateRange,
              cnt: String(m.trade_count ?? ""),
              time: formatMoment(new Date(), displayLocale()),
            })}
          </div>
          <div style={{ display: "flex", gap: 24, marginTop: 24, alignItems: "stretch" }}>
            <div style={{ flex: 1 }}>
              <div style={{ fontSize: 13, color: "#5a6b85" }}>{t("performance.share_net")}</div>
              <div
                style={{
                  fontSize: 44,
                  fontWeight: 800,
                  color: Number(m.net_profit) >= 0 ? "#0f8b65" : "#c83232",
                }}
              >
                {formatCurrency(m.net_profit)}
              </div>
              <div style={{ fontSize: 13 }}>
                {t("performance.share_return_dd", {
                  ratio: ratio(summary.returnDdRatio),
                  basis: t(
                    `performance.hero_return_${summary.primaryReturnKey === "cashflow_adjusted" ? "cashflow" : summary.primaryReturnKey === "report_initial" ? "report" : "standardized"}`,
                  ),
                  ret:
                    summary.primaryReturnPct === null
                      ? "—"
                      : formatPercent(summary.primaryReturnPct),
                })}
              </div>
              <div
                style={{
                  display: "grid",
                  gridTemplateColumns: "repeat(3, 1fr)",
                  gap: 12,
                  marginTop: 16,
                }}
              >
                {cards.map(([k, v, c]) => (
                  <div
                    key={k}
                    style={{
                      background: "#fff",
                      borderRadius: 12,
                      padding: 14,
                      border: "1px solid #d9e1ec",
                    }}
                  >
                    <div style={{ fontSize: 12, color: "#5a6b85" }}>{k}</div>
                    <div style={{ fontSize: 24, fontWeight: 800, color: c }}>{v}</div>
                  </div>
                ))}
              </div>
            </div>
            <div
              style={{
                width: 880 * 0.6,
                background: "#fff",
                borderRadius: 12,
                padding: 14,
                border: "1px solid #d9e1ec",
              }}
            >
              <div style={{ fontSize: 12, color: "#5a6b85" }}>
                {t("performance.share_equity")} · {equityCurveLabel(curve)}
              </div>
              {values.length >= 2 ? (
                <svg viewBox="0 0 880 230" style={{ width: "100%", height: 180 }}>
                  <path
                    d={sparklinePath(values, 880, 230)}
                    fill="none"
                    stroke={up ? "#0f8b65" : "#c83232"}
                    strokeWidth={3}
                  />
                </svg>
              ) : (
                <div
                  style={{
                    height: 180,
                    display: "flex",
                    alignItems: "center",
                    justifyContent: "center",
                    color: "#5a6b85",
                  }}
                >
                  {t("performance.no_equity")}
                </div>
              )}
            </div>
          </div>
          <div
            style={{
              display: "grid",
              gridTemplateColumns: "repeat(5, 1fr)",
              gap: 10,
              marginTop: 20,
            }}
          >
            {figures.slice(0, 15).map((f) => (
              <div
                key={f.key}
                style={{
                  background: "#fff",
                  borderRadius: 10,
                  padding: 10,
                  border: "1px solid #e3e9f2",
                }}
              >
                <div style={{ fontSize: 11, color: "#5a6b85" }}>{f.label}</div>
                <div
                  style={{
                    fontSize: 18,
                    fontWeight: 700,
                    color:
                      f.tone === "positive"
                        ? "#0f8b65"
                        : f.tone === "negative"
                          ? "#c83232"
                          : "#102033",
                  }}
                >
                  {f.value}
                </div>
              </div>
            ))}
          </div>
          {sessions && (
            <div
              style={{
                display: "grid",
                gridTemplateColumns: "1fr 1fr",
                gap: 16,
                marginTop: 20,
                fontSize: 12,
              }}
            >
              {(["by_session", "by_weekday"] as const).map((k) => (
                <div key={k} style={{ background: "#fff", borderRadius: 10, padding: 10 }}>
                  <div style={{ fontWeight: 700 }}>{t(`performance.${k}`)}</div>
                  {((sessions[k] as Rec[]) ?? []).slice(0, 5).map((r, i) => (
                    <div key={i} style={{ display: "flex", justifyContent: "space-between" }}>
                      <span>
                        {(k === "by_session" ? sessionLabel : weekdayLabel)(r.key, r.label)}
                      </span>
                      <span>{formatCurrency(r.net_profit)}</span>
                    </div>
                  ))}
                </div>
              ))}
            </div>
          )}
          {matrix.length > 0 && (
            <div
              style={{
                background: "#fff",
                borderRadius: 10,
                padding: 10,
                marginTop: 20,
                fontSize: 12,
              }}
            >
              <div style={{ fontWeight: 700 }}>{t("performance.share_monthly")}</div>
              {matrix.slice(-5).map((row) => (
                <div key={String(row.year)} style={{ display: "flex", gap: 8 }}>
                  <span style={{ width: 48 }}>{String(row.year)}</span>
                  {Array.from({ length: 12 }, (_, i) => {
                    const c = ((row.cells as Rec[]) ?? []).find((x) => Number(x.month) === i + 1);
                    return (
                      <span key={i} style={{ width: 64, textAlign: "right" }}>
                        {c ? compactMoney(c.pnl) : "—"}
                      </span>
                    );
                  })}
                  <span style={{ width: 72, textAlign: "right", fontWeight: 700 }}>
                    {compactMoney(row.year_pnl)}
                  </span>
                </div>
              ))}
            </div>
          )}
          <div
            style={{
              display: "flex",
              justifyContent: "space-between",
              alignItems: "center",
              marginTop: 24,
              background: "#102033",
              color: "#e6eaf2",
              borderRadius: 12,
              padding: 16,
            }}
          >
            <div>
              <div style={{ fontWeight: 800 }}>{brand.siteName}</div>
              <div style={{ fontSize: 11, opacity: 0.8 }}>{brand.slogan}</div>
              <div style={{ fontSize: 11, opacity: 0.7 }}>
                {t("performance.share_disclaimer", { url: brand.siteUrl })}
              </div>
            </div>
            <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
              <div style={{ fontSize: 11, textAlign: "right" }}>
                <div>{t("performance.share_qr_line1")}</div>
                <div>{t("performance.share_qr_line2", { host })}</div>
              </div>
              <div style={{ background: "#fff", padding: 4, borderRadius: 8 }}>
                {qr ? (
                  <img src={qr} width={80} height={80} alt={t("performance.qr_alt")} />
                ) : (
                  <span style={{ color: "#102033", fontSize: 10 }}>{host}</span>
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

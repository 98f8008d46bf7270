// The public profile page: a shareable, verifiable summary of the selection's performance, and
// the shares saved from it.
import { Clock, Eye, EyeOff, Save, Share2, ShieldAlert, ShieldCheck, Trash2 } from "lucide-react";
import { useState, useSyncExternalStore } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { AnalysisQualityBar, KpiCard, useAnalysisResource } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { errorText } from "../../errors/errorText";
import { conversionReady, shownText, subscribeConversion } from "../../i18n/zhHant";
import { formatMoment } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useEngineReady } from "../../stores/appStore";
import {
  InsightBadge,
  InsightEmpty,
  InsightError,
  InsightField,
  InsightLoading,
  InsightSection,
  insightButtonClass,
  insightInputClass,
} from "../insights-kit";
import { ErrorBanner, obj, str, useRecordList, type Obj } from "../insight-figures";
import { qualityBasis } from "../qualityBasis";
import {
  DD_H,
  DD_W,
  checkTone,
  deepestDrawdown,
  drawdownDomain,
  drawdownPolygon,
  monthCells,
  periodHint,
  shareRequest,
  shareExpiryText,
  sharesOf,
  summaryKpis,
  tradeRows,
  type Share,
} from "./publicProfileModel";
import { ValueAxis } from "../../components/charts/ValueAxis";

function MonthlyGrid({ r }: { r: Obj }) {
  const { t, i18n } = useTranslation();
  const cells = monthCells(r, i18n.language);
  if (cells.length === 0)
    return <InsightEmpty text={t("insights_plus.public.monthly_empty")} height={120} />;
  return (
    <div className="grid grid-cols-3 gap-1 sm:grid-cols-6 lg:grid-cols-12" data-testid="pp-monthly">
      {cells.map((c, i) => (
        <div
          key={i}
          className="rounded px-1 py-2 text-center text-xs"
          style={{ background: c.background, color: c.color }}
          title={c.title}
          data-month={c.month}
        >
          <div>{c.month}</div>
          <div className="font-mono font-semibold">{c.text}</div>
        </div>
      ))}
    </div>
  );
}

function DrawdownChart({ curve }: { curve: unknown }) {
  const { t } = useTranslation();
  const points = drawdownPolygon(curve);
  const domain = drawdownDomain(curve);
  if (!points || !domain)
    return <InsightEmpty text={t("insights_plus.public.dd_empty")} height={120} />;
  return (
    <ValueAxis
      domain={domain}
      kind="percent"
      heightClass="h-36"
      viewBox={[DD_W, DD_H]}
      testId="pp-drawdown-axis"
      drawingTestId="pp-drawdown"
    >
      <polygon
        points={points}
        fill="rgba(239, 68, 68, 0.3)"
        stroke="rgba(239, 68, 68, 0.8)"
        strokeWidth={1}
        vectorEffect="non-scaling-stroke"
      />
    </ValueAxis>
  );
}

function ShareRow({ s, ready, onDelete }: { s: Share; ready: boolean; onDelete: () => void }) {
  const { t, i18n } = useTranslation();
  const k = (id: string) => t(`insights_plus.public.${id}`);
  return (
    <div
      className="flex items-center justify-between gap-2 border-t border-border-subtle py-2"
      data-share={s.id}
      data-check={s.check}
    >
      <div>
        <div className="flex items-center gap-2 text-sm font-medium">
          {s.title || k("share_unnamed")}
          <InsightBadge tone={checkTone(s.check)}>
            {s.check === "tampered" ? (
              <ShieldAlert size={11} />
            ) : s.check === "expired" ? (
              <Clock size={11} />
            ) : (
              <ShieldCheck size={11} />
            )}
            {k(`share_${s.check}`)}
          </InsightBadge>
        </div>
        <div className="text-xs text-text-muted">
          {t("insights_plus.public.created_at", { date: formatMoment(s.createdAt, i18n.language) })}
          {s.expiresAt &&
            ` · ${t(s.check === "expired" ? "insights_plus.public.share_expired_at" : "insights_plus.public.share_expires_at", { date: shareExpiryText(s.expiresAt, i18n.language) })}`}
        </div>
      </div>
      <button
        type="button"
        className="rounded border border-border-subtle p-1.5 disabled:opacity-50"
        disabled={!ready}
        onClick={onDelete}
        aria-label={t("common.delete")}
        data-share-delete={s.id}
      >
        <Trash2 size={13} />
      </button>
    </div>
  );
}

function Profile({
  r,
  details,
  ready,
  title,
  setTitle,
  onCreate,
}: {
  r: Obj;
  details: boolean;
  ready: boolean;
  title: string;
  setTitle: (v: string) => void;
  onCreate: () => void;
}) {
  const { t, i18n } = useTranslation();
  const k = (id: string) => t(`insights_plus.public.${id}`);
  const v = obj(r.verification);
  const trades = details ? tradeRows(r) : [];
  return (
    <>
      <InsightSection title={k("summary_title")} hint={periodHint(r)}>
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-4" data-testid="pp-summary">
          {summaryKpis(r, t).map((x) => (
            <div key={x.id} data-kpi={x.id}>
              <KpiCard size="sm" label={x.label} value={x.value} tone={x.tone} hint={x.hint} />
            </div>
          ))}
        </div>
      </InsightSection>
      <InsightSection title={k("monthly_title")}>
        <MonthlyGrid r={r} />
      </InsightSection>
      <InsightSection
        title={k("dd_title")}
        hint={t("insights_plus.public.dd_hint", { v: deepestDrawdown(r.drawdown_curve) })}
      >
        <DrawdownChart curve={r.drawdown_curve} />
      </InsightSection>
      {trades.length > 0 ? (
        <InsightSection title={t("insights_plus.public.trades_title", { n: trades.length })}>
          <div className="max-h-96 overflow-auto">
            <table className="w-full text-xs" data-testid="pp-trades">
              <thead className="text-text-muted">
                <tr>
                  {["col_time", "col_symbol", "col_side", "col_lots", "col_pnl"].map((c, i) => (
                    <th
                      key={c}
                      className={cx("py-1 font-normal", i > 2 ? "text-right" : "text-left")}
                    >
                      {k(c)}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {trades.map((x, i) => (
                  <tr key={i} className="border-t border-border-subtle">
                    <td className="py-1 font-mono">{formatMoment(x.date, i18n.language)}</td>
                    <td className="py-1">{x.symbol}</td>
                    <td className="py-1">
                      <InsightBadge tone={x.sideTone}>
                        {x.side === "buy" || x.side === "sell" ? t(`trades.${x.side}`) : x.side}
                      </InsightBadge>
                    </td>
                    <td className="py-1 text-right font-mono">{x.lots}</td>
                    <td className={cx("py-1 text-right font-mono", x.pnlClass)}>{x.pnl}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </InsightSection>
      ) : null}
      <InsightSection
        title={k("verify_title")}
        hint={k("verify_hint")}
        right={<ShieldCheck className="text-success" size={18} />}
      >
        <div
          className="grid gap-3 rounded border border-border-subtle bg-bg-elevated p-3 text-xs md:grid-cols-3"
          data-testid="pp-verify"
        >
          <div>
            <div className="text-text-muted">{k("verify_id")}</div>
            <div className="font-mono" data-field="license_id">
              {str(v.license_id)}
            </div>
          </div>
          <div>
            <div className="text-text-muted">{k("verify_time")}</div>
            <div className="font-mono" data-field="timestamp">
              {formatMoment(str(v.timestamp), i18n.language)}
            </div>
          </div>
          <div>
            <div className="text-text-muted">{k("verify_code")}</div>
            <div className="break-all font-mono" data-field="signature">
              {str(v.signature)}
            </div>
          </div>
          <div className="md:col-span-3">
            <span className="text-text-muted">{k("share_verify")}</span>{" "}
            <code className="break-all">{str(r.qr_payload)}</code>
          </div>
        </div>
        <div className="mt-3 flex flex-wrap items-end gap-2">
          <div className="min-w-64 flex-1">
            <InsightField label={k("field_title")}>
              <input
                className={cx(insightInputClass, "font-sans")}
                value={title}
                onChange={(e) => setTitle(e.target.value)}
                data-testid="pp-title"
              />
            </InsightField>
          </div>
          <button
            type="button"
            className={cx(insightButtonClass, "disabled:opacity-50")}
            disabled={!ready}
            onClick={onCreate}
            data-testid="pp-create"
          >
            <Save size={14} />
            {k("create_share")}
          </button>
        </div>
      </InsightSection>
    </>
  );
}

export function PublicProfilePage() {
  const { t } = useTranslation();
  const basis = useAnalysisBasis();
  const ready = useEngineReady();
  const [details, setDetails] = useState(false);
  // Until the user types a title, the default one follows the page's language.
  const [typedTitle, setTitle] = useState<string | null>(null);
  // An input's value is out of the Traditional converter's reach on the page: it is converted
  // here, and again once the converter has loaded.
  useSyncExternalStore(subscribeConversion, conversionReady);
  const title = typedTitle ?? shownText(t("insights_plus.public.default_title"));

  const res = useAnalysisResource<Obj>(
    "public-profile",
    (s) =>
      commandApi.publicProfileGenerate(
        basis.initialBalance,
        details,
        s.accountId,
        s.projectId,
        s.filter,
      ) as unknown as Promise<Obj>,
    { deps: [basis.initialBalance, details] },
  );
  const scope = res.scope;

  const records = useRecordList<Share>(ready, () => commandApi.publicProfileListShares(), sharesOf);
  const shares = records.items;

  const k = (id: string) => t(`insights_plus.public.${id}`);
  if (!scope.hasScope) return <InsightEmpty text={k("empty_no_scope")} />;
  const r = res.data;
  if (res.loading && !r) return <InsightLoading />;
  if (res.error && !r) return <InsightError text={res.error} />;
  if (!r || r.available !== true) return <InsightEmpty text={k("empty_insufficient")} />;

  const create = () => {
    if (!ready) return;
    commandApi.publicProfileSaveShare(shareRequest(title, r, details, scope)).then(
      () => {
        toast.success(k("toast_saved"));
        records.reload();
      },
      (e) => {
        const err = errorText(e);
        records.setError(err);
        toast.error(t("insights_plus.public.toast_save_failed", { err }));
      },
    );
  };
  const remove = (id: string) => {
    if (!ready) return;
    commandApi.publicProfileDeleteShare(id).then(records.reload, (e) => {
      const err = errorText(e);
      records.setError(err);
      toast.error(t("insights_plus.public.toast_delete_failed", { err }));
    });
  };

  return (
    <div className="space-y-4" data-testid="pp-page">
      <AnalysisQualityBar
        scope={scope}
        basis={qualityBasis(basis)}
        items={[{ label: k("quality_label"), level: "estimated", detail: k("quality_detail") }]}
      />
      <div className="flex flex-wrap items-center justify-between gap-3 rounded border border-border-subtle bg-bg-surface p-4">
        <div className="flex items-center gap-3">
          <Share2 className="text-pink-500" size={22} />
          <div>
            <h2 className="text-base font-semibold">{k("header_title")}</h2>
            <p className="text-xs text-text-muted">{k("header_sub")}</p>
          </div>
        </div>
        <button
          type="button"
          className="flex items-center gap-1 rounded border border-border-subtle px-3 py-1.5 text-sm"
          onClick={() => setDetails((d) => !d)}
          data-testid="pp-toggle-details"
        >
          {details ? <EyeOff size={14} /> : <Eye size={14} />}
          {details ? k("hide_details") : k("show_details")}
        </button>
      </div>
      <ErrorBanner
        text={records.error && t("insights_plus.public.shares_failed", { err: records.error })}
      />
      <Profile
        r={r}
        details={details}
        ready={ready}
        title={title}
        setTitle={setTitle}
        onCreate={create}
      />
      {shares.length > 0 ? (
        <InsightSection title={t("insights_plus.public.shares_title", { n: shares.length })}>
          <div data-testid="pp-shares">
            {shares.map((s) => (
              <ShareRow key={s.id} s={s} ready={ready} onDelete={() => remove(s.id)} />
            ))}
          </div>
        </InsightSection>
      ) : null}
    </div>
  );
}

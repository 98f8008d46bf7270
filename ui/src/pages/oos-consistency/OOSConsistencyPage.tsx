// The out-of-sample tab: the selection split at a date or a share of its trades, the later part
// measured against the earlier one, with the split date kept per account.
import {
  AlertTriangle,
  CheckCircle2,
  HelpCircle,
  OctagonX,
  RefreshCw,
  Save,
  ShieldCheck,
  Trash2,
} from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  AnalysisWarningList,
  KpiCard,
  useAnalysisResource,
} from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { plainEdit } from "../../features/background-task";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAccountsStore } from "../../stores/accountsStore";
import { usePageWiring } from "../analysisPage";
import {
  InsightBadge,
  InsightField,
  standingInsightFrame,
  InsightSection,
  insightButtonClass,
  insightInputClass,
} from "../insights-kit";
import { obj, str, type Obj, ErrorBanner, useRecordList } from "../insight-figures";
import {
  consistencyKey,
  decayKpis,
  markLabel,
  marksOf,
  reliabilityTone,
  scoreText,
  segmentRows,
  shareInBounds,
  shareRequest,
  SHARE_MAX_PCT,
  SHARE_MIN_PCT,
  startDateFromMarks,
  tradeCount,
  verdictOf,
  verdictTone,
  warningsOf,
  type Mark,
  type Verdict,
} from "./oosModel";
import { DateField } from "../../components/DateField";

const PANEL: Record<string, string> = {
  good: "border-success/40 bg-success/10",
  warn: "border-warning/40 bg-warning/10",
  bad: "border-danger/40 bg-danger/10",
  neutral: "border-border-subtle bg-bg-surface",
};
const ICON: Record<Verdict, ReactNode> = {
  consistent: <CheckCircle2 className="text-success" size={28} />,
  mild_decay: <AlertTriangle className="text-warning" size={28} />,
  overfit_likely: <OctagonX className="text-danger" size={28} />,
  insufficient_data: <HelpCircle className="text-text-muted" size={28} />,
  unknown: <HelpCircle className="text-text-muted" size={28} />,
};

function Segment({ title, kpi, testId }: { title: string; kpi: unknown; testId: string }) {
  const { t } = useTranslation();
  return (
    <InsightSection title={title}>
      <dl className="space-y-1 text-sm" data-testid={testId}>
        {segmentRows(kpi, t).map(([id, label, value, reason]) => (
          <div key={id} className="flex justify-between" data-row={id}>
            <dt className="text-text-muted">{label}</dt>
            <dd className="font-mono">
              {value}
              {reason ? (
                <span className="ml-2 font-sans text-xs text-text-muted" data-reason>
                  {reason}
                </span>
              ) : null}
            </dd>
          </div>
        ))}
      </dl>
    </InsightSection>
  );
}

function Result({ r }: { r: Obj }) {
  const { t } = useTranslation();
  const c = obj(r.consistency);
  const verdict = verdictOf(c.verdict);
  const tone = verdictTone(verdict);
  const k = (id: string) => t(`insights_plus.oos.${id}`);
  const reliability = typeof r.reliability === "string" ? r.reliability : null;
  return (
    <div className="space-y-4" data-testid="oos-result">
      <div
        className={cx(
          "flex flex-wrap items-start justify-between gap-3 rounded border p-4",
          PANEL[tone],
        )}
        data-testid="oos-verdict"
        data-verdict={verdict}
      >
        <div className="flex items-start gap-3">
          {ICON[verdict]}
          <div>
            <div className="text-xs text-text-muted">{k("verdict_title")}</div>
            <div className="text-xl font-bold">{k(`verdict.${verdict}.label`)}</div>
            <div className="mt-1 flex flex-wrap gap-2">
              <InsightBadge tone={tone}>
                <span data-testid="oos-score">
                  {t("insights_plus.oos.score", { v: scoreText(c.score) })}
                </span>
              </InsightBadge>
              {reliability ? (
                <InsightBadge tone={reliabilityTone(reliability)}>
                  {t("insights_plus.oos.reliability", {
                    value: t(`insights_plus.oos.reliability_levels.${reliability}`, {
                      defaultValue: reliability,
                    }),
                  })}
                </InsightBadge>
              ) : null}
            </div>
            <p className="mt-2 text-sm text-text-muted">{k(`verdict.${verdict}.desc`)}</p>
          </div>
        </div>
        <div className="text-right text-xs">
          <div className="text-text-muted">{k("split_label")}</div>
          <div className="font-mono" data-testid="oos-split">
            {r.split_method === "by_date" ? k("split_by_date") : k("split_by_pct")} ·{" "}
            {str(r.oos_start_date)}
          </div>
        </div>
      </div>
      <div className="grid gap-3 md:grid-cols-3" data-testid="oos-kpis">
        {decayKpis(c, t).map((x) => (
          <div key={x.id} data-kpi={x.id}>
            <KpiCard size="sm" label={x.label} value={x.value} hint={x.hint} tone={x.tone} />
          </div>
        ))}
      </div>
      <div className="grid gap-3 md:grid-cols-2">
        <Segment
          title={t("insights_plus.oos.is_title", { n: tradeCount(r.is_kpi) })}
          kpi={r.is_kpi}
          testId="oos-is"
        />
        <Segment
          title={t("insights_plus.oos.oos_title", { n: tradeCount(r.oos_kpi) })}
          kpi={r.oos_kpi}
          testId="oos-oos"
        />
      </div>
    </div>
  );
}

export function OOSConsistencyPage() {
  const { t } = useTranslation();
  const wiring = usePageWiring();
  const { scope, engineReady: ready } = wiring;
  const basis = useAnalysisBasis();
  const accounts = useAccountsStore((s) => s.accounts);
  const [startDate, setStartDate] = useState("");
  const [pct, setPct] = useState(30);
  const [attempt, setAttempt] = useState(0);
  const account = scope.isProject ? undefined : scope.accountId;

  const request = shareRequest(pct, startDate);
  const res = useAnalysisResource<Obj>(
    "insights-oos",
    (s) =>
      commandApi.oosConsistency(
        startDate || undefined,
        request.share,
        basis.initialBalance,
        s.accountId,
        s.projectId,
        s.filter,
      ) as unknown as Promise<Obj>,
    {
      deps: consistencyKey(basis.initialBalance, startDate, pct),
      reloadDeps: [attempt],
      enabled: scope.hasScope && request.send,
    },
  );

  const records = useRecordList<Mark>(ready, () => commandApi.oosListMarks(), marksOf);
  const marks = records.items;
  useEffect(() => setStartDate(startDateFromMarks(marks, account)), [marks, account]);

  const k = (id: string) => t(`insights_plus.oos.${id}`);
  const save = () => {
    if (!account || !startDate) return;
    commandApi.oosUpsert(account, startDate, "").then(records.reload, records.fail);
  };
  const remove = () => {
    if (!account) return;
    commandApi.oosDelete(account).then(() => {
      setStartDate("");
      records.reload();
    }, records.fail);
  };

  const bounds = t("insights_plus.oos.field_oos_pct_bounds", {
    min: SHARE_MIN_PCT,
    max: SHARE_MAX_PCT,
  });
  const r = request.send ? res.data : null;
  const warnings = r ? warningsOf(r) : [];
  const quality = startDate
    ? {
        label: k("quality_label"),
        level: "ok" as const,
        detail: t("insights_plus.oos.quality_detail_date", { date: startDate }),
      }
    : {
        label: k("quality_label"),
        level: "estimated" as const,
        detail: t("insights_plus.oos.quality_detail_pct", { pct }),
      };
  // A share out of bounds is not sent: the page shows the bounds in place of a result.
  const emptyText = !request.send
    ? bounds
    : warnings.length
      ? warnings.join(" / ")
      : k("empty_insufficient");
  const load = {
    data: r,
    loading: request.send && res.loading,
    error: request.send ? res.error : null,
  };
  return (
    <AnalysisPageFrame<Obj>
      {...standingInsightFrame<Obj>({
        testId: "oos-page",
        noScope: t("insights_plus.oos.empty_no_scope"),
        insufficient: emptyText,
        quality,
      })(wiring, load)}
      before={
        <>
          <div className="flex items-center gap-3 rounded border border-border-subtle bg-bg-surface p-4">
            <ShieldCheck className="text-success" size={22} />
            <div>
              <h2 className="text-base font-semibold">{k("header_title")}</h2>
              <p className="text-xs text-text-muted">{k("header_sub")}</p>
            </div>
          </div>
          <AnalysisNotice tone="warn" title={k("method_title")}>
            {k("method_disclaimer")}
          </AnalysisNotice>
          <ErrorBanner
            text={records.error && t("insights_plus.oos.marks_failed", { err: records.error })}
          />
          <InsightSection title={k("split_title")} hint={k("split_hint")}>
            <div className="grid items-end gap-3 md:grid-cols-3">
              <InsightField label={k("field_start_date")}>
                <DateField
                  className={insightInputClass}
                  value={startDate}
                  onChange={setStartDate}
                  testId="oos-start-date"
                />
              </InsightField>
              <InsightField label={k("field_oos_pct")} hint={k("field_oos_pct_hint")}>
                <input
                  type="number"
                  min={SHARE_MIN_PCT}
                  max={SHARE_MAX_PCT}
                  className={insightInputClass}
                  value={String(pct)}
                  onChange={(e) => setPct(plainEdit(e.target.value))}
                  aria-invalid={!shareInBounds(pct)}
                  data-testid="oos-pct"
                />
                {shareInBounds(pct) ? null : (
                  <span className="mt-1 block text-xs text-danger" data-testid="oos-pct-error">
                    {bounds}
                  </span>
                )}
              </InsightField>
              <div className="flex gap-2">
                <button
                  type="button"
                  className={insightButtonClass}
                  onClick={() => setAttempt((n) => n + 1)}
                  data-testid="oos-recompute"
                >
                  <RefreshCw size={14} className={res.loading ? "animate-spin" : undefined} />
                  {k("recompute")}
                </button>
                <button
                  type="button"
                  className={cx(insightButtonClass, "disabled:opacity-50")}
                  disabled={!account || !startDate}
                  onClick={save}
                  data-testid="oos-save"
                >
                  <Save size={14} />
                  {k("save")}
                </button>
                <button
                  type="button"
                  className="rounded border border-border-subtle px-2 disabled:opacity-50"
                  disabled={!account}
                  onClick={remove}
                  aria-label={t("common.delete")}
                  data-testid="oos-delete"
                >
                  <Trash2 size={14} />
                </button>
              </div>
            </div>
          </InsightSection>
          <AnalysisWarningList warnings={warnings} />
        </>
      }
      after={
        marks.length > 0 ? (
          <InsightSection title={k("saved_marks_title")}>
            <div className="flex flex-wrap gap-2" data-testid="oos-marks">
              {marks.map((m) => (
                <InsightBadge key={m.account_id} tone="info">
                  {markLabel(m, accounts)}
                </InsightBadge>
              ))}
            </div>
          </InsightSection>
        ) : null
      }
    >
      {(result) => <Result r={result} />}
    </AnalysisPageFrame>
  );
}

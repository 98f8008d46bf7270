// A finished import: its figures, the account basis the report carried, data quality and duplicates.
import { AnalysisWarningList, Button } from "../../components/analysis";
import { formatBalanceLabel } from "../../lib/format";
import { t } from "../../i18n";
import { formatLabel, labelled } from "./importLabels";
import {
  basisFigures,
  date10,
  duplicateRisk,
  importWarnings,
  issueText,
  pct,
  qualityLevelKey,
  qualityScore,
  resultParts,
  severityClass,
  whole,
} from "./importModel";

type Rec = Record<string, unknown>;

export function ImportResult({
  result,
  detection,
  onStart,
}: {
  result: Rec;
  detection: Rec | null;
  onStart: () => void;
}) {
  const { basis, quality, qualityStats, dup } = resultParts(result);
  const risk = duplicateRisk(dup);
  return (
    <section
      className="space-y-3 rounded-xl border border-success/40 bg-bg-surface p-4"
      data-testid="import-result"
    >
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="flex-1 text-sm font-semibold text-success">{t("import.result_success")}</h3>
        <Button onClick={onStart}>{t("import.start_analysis")}</Button>
      </div>
      <div className="grid grid-cols-2 gap-2 text-xs md:grid-cols-4">
        <div>
          <div className="text-text-muted">{t("import.trade_count")}</div>
          <div className="font-mono text-base" data-testid="result-trade-count">
            {String(result.trade_count ?? "")}
          </div>
        </div>
        <div>
          <div className="text-text-muted">{t("import.date_range")}</div>
          <div className="font-mono">
            {date10(result.date_from)} ~ {date10(result.date_to)}
          </div>
        </div>
        <div>
          <div className="text-text-muted">{t("import.format")}</div>
          <div>{formatLabel(result.source_type ?? detection?.source_type)}</div>
        </div>
        <div>
          <div className="text-text-muted">{t("import.account")}</div>
          <div>{t("import.current_account")}</div>
        </div>
      </div>
      <div className="grid gap-3 md:grid-cols-3">
        {basis && <BasisCard basis={basis} />}
        <div className="rounded-lg border border-border-subtle p-3 text-xs">
          {!quality ? (
            <AnalysisWarningList
              warnings={importWarnings(result.warnings, result.warning_codes)}
              title={t("import.dq_warn_title")}
            />
          ) : (
            <QualityCard quality={quality} stats={qualityStats} />
          )}
        </div>
        {risk && <DuplicateRiskCard risk={risk} />}
      </div>
    </section>
  );
}

function BasisCard({ basis }: { basis: Rec }) {
  const b = basisFigures(basis);
  return (
    <div className="rounded-lg border border-border-subtle p-3 text-xs">
      <div className="mb-2 flex items-center gap-2 font-semibold">
        {t("import.basis_title")}
        <span className="rounded bg-accent/10 px-1.5 py-0.5 text-[10px] text-accent">
          {b.high ? t("import.basis_high") : t("import.basis_partial")}
        </span>
      </div>
      <div>
        {labelled("import.basis_initial")}
        {b.initialBalance !== null
          ? formatBalanceLabel(b.initialBalance, b.currency)
          : t("import.basis_keep")}
      </div>
      <div>
        {labelled("import.basis_currency")}
        {b.currency}
      </div>
      <div>
        {labelled("import.basis_leverage")}
        {b.leverage !== null ? `${b.leverage}x` : t("import.basis_keep")}
      </div>
      {b.note && <div className="mt-1 text-text-muted">{b.note}</div>}
    </div>
  );
}

function QualityCard({ quality, stats }: { quality: Rec; stats: Rec }) {
  const figures: [string, string][] = [
    ["import.dq_trades", whole(stats.trade_count)],
    ["import.dq_trading_days", whole(stats.trading_days)],
    ["import.dq_symbols", whole(stats.symbol_count)],
    ["import.dq_magics", whole(stats.magic_count)],
    ["import.dq_missing_sl", pct(stats.missing_sl_rate)],
    ["import.dq_missing_tp", pct(stats.missing_tp_rate)],
    ["import.dq_missing_magic", pct(stats.missing_magic_rate)],
    ["import.dq_zero_cost", pct(stats.zero_cost_rate)],
  ];
  const issues = Array.isArray(quality.issues) ? (quality.issues as Rec[]) : [];
  return (
    <>
      <div className="flex items-center gap-2 font-semibold">
        {t("import.dq_title")}
        <span className="font-mono">{qualityScore(quality)}</span>
        <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
          {t(qualityLevelKey(quality.level))}
        </span>
      </div>
      <p className="text-text-muted">{t("import.dq_desc")}</p>
      <div className="mt-2 grid grid-cols-2 gap-1">
        {figures.map(([key, value]) => (
          <span key={key}>
            {labelled(key)}
            {value}
          </span>
        ))}
      </div>
      {issues.length > 0 ? (
        <ul className="mt-2 space-y-1">
          {issues.map((issue, i) => (
            <li key={i} className={severityClass(issue.severity)}>
              <div>{issueText(issue)}</div>
              <div className="text-text-muted">{issueText(issue, "impact")}</div>
            </li>
          ))}
        </ul>
      ) : (
        <p className="mt-2 text-success">{t("import.dq_ok")}</p>
      )}
    </>
  );
}

function DuplicateRiskCard({ risk }: { risk: NonNullable<ReturnType<typeof duplicateRisk>> }) {
  return (
    <div className="rounded-lg border border-warning/40 p-3 text-xs">
      <div className="flex items-center gap-2 font-semibold">
        {t("import.dup_title")}
        <span className="rounded bg-warning/10 px-1.5 py-0.5 text-[10px] text-warning">
          {t("import.dup_manual")}
        </span>
      </div>
      <p className="text-text-muted">{t("import.dup_body")}</p>
      <div>
        {labelled("import.dup_internal")}
        {t("import.count_trades", { n: risk.internal })}
      </div>
      <div>
        {labelled("import.dup_cross")}
        {t("import.count_trades", { n: risk.cross })}
      </div>
      <div>
        {labelled("import.dup_batches")}
        {t("import.count_batches", { n: risk.batches })}
      </div>
      {risk.matching && <div>{t("import.dup_matching", { list: risk.matching })}</div>}
    </div>
  );
}

// One import record of the imports tab, with its duplicate and warning summary and undo.
import { t } from "../../i18n";
import { accountName, messageTexts } from "../../i18n/engineLabels";
import { Button } from "../../components/analysis";
import { Undo2 } from "lucide-react";
import { classify, date10, recordFileName, sourceLabel } from "./accountModel";
import type { Rec } from "./useAccountData";
import type { CardView } from "./cardView";
import { OpenAccountButtons } from "./OpenAccountButtons";

export function ImportRecordCard({ r, view }: { r: Rec; view: CardView }) {
  const { busy, load, undo, lists } = view;
  const account = lists?.all.find((a) => a.id === r.account_id);
  const summary = (r.result_summary ?? {}) as Rec;
  const isLib = r.source_type === "ea_library";
  const backtest = classify(account ? [account] : [], [r]).backtests.length > 0;
  const dup = (summary.duplicate_trade_report ?? {}) as Rec;
  const cross = Number(((dup.cross_import ?? {}) as Rec).duplicate_trade_count ?? 0);
  const internal = Number(((dup.internal ?? {}) as Rec).duplicate_trade_count ?? 0);
  const warnings = messageTexts(r.warnings, summary.warning_codes).slice(0, 2).join(" · ");
  return (
    <div className="rounded-xl border border-border-subtle bg-bg-surface p-4">
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-sm font-semibold break-all">{recordFileName(r.file_path)}</span>
        <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
          {/* The sample's label is the engine's own name for it, worded by its source type. */}
          {r.source_type === "sample"
            ? sourceLabel(r.source_type)
            : String(
                summary.report_label ||
                  (isLib
                    ? t("accounts.report_ea_sample")
                    : backtest
                      ? t("accounts.report_backtest")
                      : sourceLabel(r.source_type)),
              )}
        </span>
        {isLib && (
          <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
            {t("accounts.ea_readonly")}
          </span>
        )}
      </div>
      <div className="mt-1 flex flex-wrap gap-x-3 text-[11px] text-text-muted">
        <span>{account ? accountName(account.name) : String(r.account_id ?? "").slice(0, 10)}</span>
        <span>{sourceLabel(r.source_type)}</span>
        <span>{t("accounts.trades_n", { count: r.trade_count ?? 0 })}</span>
        <span>{t("accounts.range_to", { from: date10(r.date_from), to: date10(r.date_to) })}</span>
        <span>{t("accounts.imported_at", { date: date10(r.imported_at) })}</span>
        <span title={t("accounts.data_version_title2")}>
          {t("accounts.data_version", { hash: String(r.file_hash ?? "—").slice(0, 10) })}
        </span>
      </div>
      {warnings && <div className="mt-1 text-[11px] text-warning">{warnings}</div>}
      {dup.has_risk === true && cross > 0 && (
        <div className="mt-1 text-[11px] text-warning">{t("accounts.dup_cross", { n: cross })}</div>
      )}
      {dup.has_risk === true && !(cross > 0) && internal > 0 && (
        <div className="mt-1 text-[11px] text-warning">
          {t("accounts.dup_internal", { n: internal })}
        </div>
      )}
      <div className="mt-3 flex flex-wrap gap-2">
        <Button
          size="sm"
          disabled={!account}
          onClick={() => account && load(account)}
          title={t("accounts.load_record_title")}
        >
          {t("accounts.act_load")}
        </Button>
        <OpenAccountButtons
          enabled={Boolean(account)}
          open={(path) => account && load(account, path)}
        />
        {!isLib && (
          <button
            type="button"
            className="rounded p-1.5 hover:bg-bg-hover"
            title={t("accounts.undo_record_title")}
            disabled={busy === `undo:${r.id}`}
            onClick={() => void undo(r)}
          >
            <Undo2 className="h-4 w-4" />
          </button>
        )}
      </div>
    </div>
  );
}

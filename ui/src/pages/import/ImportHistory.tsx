// The table of past imports, shown once asked for.
import { Button } from "../../components/analysis";
import { t } from "../../i18n";
import { recordFileName } from "../../lib/fileName";
import { formatLabel } from "./importLabels";
import { date10, importedAtText } from "./importModel";
import { useImportHistory } from "./useImportHistory";

export function ImportHistory() {
  const { history, load } = useImportHistory();
  return (
    <div>
      <Button variant="outline" size="sm" onClick={load}>
        {t("import.view_history")}
      </Button>
      {history !== null &&
        (history.length === 0 ? (
          <p className="mt-2 text-xs text-text-muted">{t("import.no_history")}</p>
        ) : (
          <div className="mt-2 overflow-x-auto rounded-lg border border-border-subtle bg-bg-surface">
            <div className="px-3 py-2 text-[13px] font-semibold">
              {t("import.history_count", { n: history.length })}
            </div>
            <table className="min-w-full text-xs">
              <thead className="text-text-muted">
                <tr>
                  <th className="px-3 py-1 text-left font-normal">{t("import.file")}</th>
                  <th className="px-3 py-1 text-left font-normal">{t("import.format")}</th>
                  <th className="px-3 py-1 text-right font-normal">{t("import.trade_count")}</th>
                  <th className="px-3 py-1 text-left font-normal">{t("import.date_range")}</th>
                  <th className="px-3 py-1 text-left font-normal">{t("import.h_imported")}</th>
                </tr>
              </thead>
              <tbody>
                {history.map((h, i) => (
                  <tr key={String(h.id ?? i)} className="border-t border-border-subtle">
                    <td className="px-3 py-1 font-mono break-all">{recordFileName(h.file_path)}</td>
                    <td className="px-3 py-1">{formatLabel(h.source_type)}</td>
                    <td className="px-3 py-1 text-right font-mono">
                      {String(h.trade_count ?? "")}
                    </td>
                    <td className="px-3 py-1 font-mono">
                      {date10(h.date_from)} ~ {date10(h.date_to)}
                    </td>
                    <td className="px-3 py-1 font-mono">{importedAtText(h.imported_at)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        ))}
    </div>
  );
}

// The table of past imports, shown once asked for.
import { Button, DataTable, textColumn, type DataColumn } from "../../components/analysis";
import { t } from "../../i18n";
import { recordFileName } from "../../lib/fileName";
import { formatLabel } from "./importLabels";
import { date10, importedAtText } from "./importModel";
import { useImportHistory } from "./useImportHistory";

type Rec = Record<string, unknown>;

// The engine's own texts as they come: no sorting and no "—" for an absent count.
const columns = (): DataColumn<Rec>[] => [
  textColumn("file", t("import.file"), (h) => h.file_path, {
    render: (h) => recordFileName(h.file_path),
    cellClassName: "font-mono break-all",
  }),
  textColumn("format", t("import.format"), (h) => h.source_type, {
    render: (h) => formatLabel(h.source_type),
  }),
  textColumn("trades", t("import.trade_count"), (h) => h.trade_count, {
    render: (h) => String(h.trade_count ?? ""),
    align: "right",
    cellClassName: "font-mono",
  }),
  textColumn("range", t("import.date_range"), (h) => h.date_from, {
    render: (h) => `${date10(h.date_from)} ~ ${date10(h.date_to)}`,
    cellClassName: "font-mono",
  }),
  textColumn("imported", t("import.h_imported"), (h) => h.imported_at, {
    render: (h) => importedAtText(h.imported_at),
    cellClassName: "font-mono",
  }),
];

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
            <DataTable
              columns={columns()}
              rows={history}
              rowKey={(h, i) => String(h.id ?? i)}
              className="min-w-full text-xs"
              headCellClassName="px-3 py-1 font-normal"
              cellClassName="px-3 py-1"
              sortable={false}
            />
          </div>
        ))}
    </div>
  );
}

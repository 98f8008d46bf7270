// Matching a CSV's columns to trade fields by hand, with a sample of its rows.
import { AnalysisNotice, Button, DataTableHead } from "../../components/analysis";
import { t } from "../../i18n";
import { fieldLabel, mappingProblems } from "./importLabels";
import { confidencePercent, repairFields, repairVerdictKey, sampleCell } from "./importModel";
import type { ImportFlow } from "./useImportFlow";

type Rec = Record<string, unknown>;

export function RepairPanel({ flow, preview }: { flow: ImportFlow; preview: Rec }) {
  const { required, optional, headers } = repairFields(preview);
  const problems = mappingProblems(required, flow.mapping);
  const fields = [
    ...required.map((f) => [f, true] as const),
    ...optional.map((f) => [f, false] as const),
  ];
  return (
    <section className="space-y-3 rounded-xl border border-border-subtle bg-bg-surface p-4 text-xs">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="text-[13px] font-semibold">{t("import.repair_title")}</h3>
        <span className="text-text-muted">{t(repairVerdictKey(preview.confidence))}</span>
        <span className="text-text-muted">
          {t("import.repair_confidence", { n: confidencePercent(preview.confidence) })}
        </span>
        <span className="flex-1" />
        <Button
          size="sm"
          disabled={
            problems.missing.length > 0 ||
            problems.duplicates ||
            flow.repairBusy ||
            flow.step === "done"
          }
          onClick={flow.runRepairImport}
        >
          {t("import.repair_import")}
        </Button>
      </div>
      {problems.missing.length > 0 ? (
        <AnalysisNotice tone="warn">
          {t("import.repair_missing", { fields: problems.missing.map(fieldLabel).join("、") })}
        </AnalysisNotice>
      ) : problems.duplicates ? (
        <AnalysisNotice tone="warn">{t("import.repair_dup")}</AnalysisNotice>
      ) : null}
      <div className="font-semibold">{t("import.repair_mapping")}</div>
      <div className="grid gap-2 sm:grid-cols-2">
        {fields.map(([f, req]) => (
          <label key={f} className="flex items-center gap-2">
            <span className="w-32 shrink-0">
              {fieldLabel(f)}
              {req ? " *" : ""}
            </span>
            <select
              className="h-8 flex-1 rounded-md border border-border-default bg-bg-elevated px-2"
              value={flow.mapping[f] ?? ""}
              onChange={(e) => flow.mapField(f, e.target.value)}
            >
              <option value="">{t("import.repair_none")}</option>
              {headers.map((h) => (
                <option key={h} value={h}>
                  {h}
                </option>
              ))}
            </select>
          </label>
        ))}
      </div>
      <div className="font-semibold">{t("import.repair_sample")}</div>
      <div className="overflow-x-auto">
        <table className="min-w-full text-[11px]">
          <DataTableHead
            columns={headers.map((h) => ({ key: h, label: h }))}
            className=""
            cellClassName="border-b border-border-subtle px-2 py-1"
          />
          <tbody>
            {((preview.sample_rows as unknown[]) ?? []).map((row, i) => (
              <tr key={i}>
                {headers.map((h, j) => (
                  <td key={h} className="px-2 py-1 font-mono">
                    {sampleCell(row, h, j)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}

// The detected file: its format and size, the account to import into, and the import buttons.
import { Button } from "../../components/analysis";
import { t } from "../../i18n";
import { accountName } from "../../i18n/engineLabels";
import { formatLabel, labelled } from "./importLabels";
import { confidencePercent, isCsvPath } from "./importModel";
import type { ImportFlow } from "./useImportFlow";

import { formatFixed } from "../../lib/format";
type Rec = Record<string, unknown>;

export function DetectionPanel({ flow, detection }: { flow: ImportFlow; detection: Rec }) {
  return (
    <section
      className="space-y-2 rounded-xl border border-border-subtle bg-bg-surface p-4 text-[13px]"
      data-testid="detection"
    >
      <div>
        <span className="text-text-muted">{labelled("import.file")}</span>
        <span className="font-mono break-all" data-testid="detected-file">
          {flow.fileName}
        </span>
      </div>
      <div>
        <span className="text-text-muted">{labelled("import.format")}</span>
        {formatLabel(detection.source_type)}{" "}
        <span className="text-text-muted">
          {t("import.confidence_inline", { n: confidencePercent(detection.confidence) })}
        </span>
      </div>
      <div>
        <span className="text-text-muted">{labelled("import.size")}</span>
        {formatFixed(Number(detection.file_size ?? 0) / 1024, 1)} KB
      </div>
      <label className="flex items-center gap-2">
        <span className="text-text-muted">{labelled("import.import_to")}</span>
        <select
          className="h-8 rounded-md border border-border-default bg-bg-elevated px-2 text-xs"
          value={flow.target}
          onChange={(e) => flow.setTarget(e.target.value)}
        >
          <option value="">{t("import.create_new_account")}</option>
          {flow.accounts.map((a) => (
            <option key={a.id} value={a.id}>
              {accountName(a.name)} ({a.broker ?? ""})
            </option>
          ))}
        </select>
      </label>
      <div className="flex flex-wrap gap-2 pt-1">
        <Button
          onClick={flow.runImport}
          disabled={flow.step === "importing"}
          data-testid="confirm-import"
        >
          {flow.step === "importing" ? t("import.importing") : t("import.confirm_import")}
        </Button>
        <Button variant="outline" onClick={flow.startOver}>
          {t("import.reset")}
        </Button>
        {isCsvPath(flow.path) && <CsvMatchButton flow={flow} />}
      </div>
    </section>
  );
}

export function CsvMatchButton({ flow, size }: { flow: ImportFlow; size?: "sm" }) {
  return (
    <Button size={size} variant="outline" onClick={flow.openRepair} disabled={flow.repairBusy}>
      {t("import.csv_match")}
    </Button>
  );
}

/** The failure or duplicate notice of the last step, with the CSV repair at hand. */
export function ImportMessage({ flow, message }: { flow: ImportFlow; message: string }) {
  return (
    <div
      className={`flex flex-wrap items-center gap-2 rounded-lg border px-3 py-2 text-[13px] ${flow.step === "duplicate" ? "border-warning/40 bg-warning/10 text-warning" : "border-danger/40 bg-danger/10 text-danger"}`}
      role="alert"
    >
      <span className="flex-1 whitespace-pre-line">{message}</span>
      {isCsvPath(flow.path) && !flow.repairOpen && <CsvMatchButton flow={flow} size="sm" />}
    </div>
  );
}

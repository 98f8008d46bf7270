// The import page: a MetaTrader export dropped or picked, its format detected, repaired where
// needed and imported, with the history of past imports.
import { LoaderCircle } from "lucide-react";
import { AnalysisNotice, PageHeader } from "../../components/analysis";
import { t } from "../../i18n";
import { DropZone } from "./DropZone";
import { DetectionPanel, ImportMessage } from "./DetectionPanel";
import { RepairPanel } from "./RepairPanel";
import { ImportResult } from "./ImportResult";
import { ImportHistory } from "./ImportHistory";
import { useImportFlow } from "./useImportFlow";

export function ImportPage() {
  const flow = useImportFlow();
  const { step, detection, message, preview, result } = flow;
  return (
    <div className="mx-auto max-w-5xl space-y-4" data-testid="import-page">
      <PageHeader title={t("import.title")} description={t("import.header_desc")} />
      <AnalysisNotice title={t("import.notice_title")}>{t("import.notice_body")}</AnalysisNotice>
      <DropZone flow={flow} />
      {step === "detecting" && (
        <div className="flex items-center gap-2 text-sm text-text-muted">
          <LoaderCircle className="h-4 w-4 animate-spin" />
          {t("import.detecting")}
        </div>
      )}
      {detection && step !== "done" && <DetectionPanel flow={flow} detection={detection} />}
      {message && <ImportMessage flow={flow} message={message} />}
      {flow.repairOpen && preview && <RepairPanel flow={flow} preview={preview} />}
      {result && step === "done" && (
        <ImportResult result={result} detection={detection} onStart={flow.goToDashboard} />
      )}
      <ImportHistory />
    </div>
  );
}

// The area a report is dropped on, with the button that opens the file picker.
import { FolderOpen } from "lucide-react";
import { Button } from "../../components/analysis";
import { t } from "../../i18n";
import type { ImportFlow } from "./useImportFlow";

export function DropZone({ flow }: { flow: ImportFlow }) {
  return (
    <div
      className={`flex h-60 flex-col items-center justify-center gap-2 rounded-xl border-2 border-dashed text-center transition-colors ${flow.dragOver ? "border-accent bg-accent/5" : "border-border-default bg-bg-surface"}`}
      onDragOver={(e) => {
        e.preventDefault();
        flow.setDragOver(true);
      }}
      onDragLeave={() => flow.setDragOver(false)}
      onDrop={flow.onDrop}
    >
      <FolderOpen className="size-8 text-accent" aria-hidden="true" />
      <div className="text-sm font-medium">{t("import.drop_zone")}</div>
      <div className="text-xs text-text-muted">{t("import.drop_zone_hint")}</div>
      <Button onClick={flow.browse} data-testid="browse">
        {t("import.browse")}
      </Button>
    </div>
  );
}

// The dialog that explains the three bases the dashboard's figures are measured on.
import { Modal } from "../../components/analysis";
import { t } from "../../i18n";
import { CALIBER_KINDS } from "./dashboardModel";

export function CaliberDialog({
  open,
  onOpenChange,
}: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}) {
  return (
    <Modal
      open={open}
      onOpenChange={onOpenChange}
      title={t("dashboard.caliber_dialog.title")}
      description={t("dashboard.caliber_dialog.description")}
      size="md"
    >
      <div className="space-y-3 text-xs">
        {CALIBER_KINDS.map((k) => (
          <div key={k} className="rounded-lg border border-border-subtle p-3">
            <div className="font-semibold">{t(`dashboard.caliber_dialog.${k}_title`)}</div>
            <p className="mt-1 text-text-secondary">{t(`dashboard.caliber_dialog.${k}_desc`)}</p>
          </div>
        ))}
        <div className="rounded-lg border border-warning/40 bg-warning/10 p-3 text-warning">
          {t("dashboard.caliber_dialog.note")}
        </div>
      </div>
    </Modal>
  );
}

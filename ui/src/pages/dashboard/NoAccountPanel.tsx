// The dashboard before any account exists: import a report, load the sample or manage accounts.
import { useNavigate } from "react-router-dom";
import { FolderOpen } from "lucide-react";
import { Button } from "../../components/analysis";
import { t } from "../../i18n";
import { useSampleData } from "./useSampleData";

export function NoAccountPanel() {
  const navigate = useNavigate();
  const sample = useSampleData();
  return (
    <div
      className="flex min-h-[420px] flex-col items-center justify-center gap-3 rounded-xl border border-dashed border-border-default p-8 text-center"
      data-testid="dashboard-empty"
    >
      <FolderOpen className="h-10 w-10 text-accent" />
      <h2 className="text-base font-semibold">{t("dashboard.no_account_title")}</h2>
      <p className="max-w-md text-xs text-text-muted">{t("dashboard.no_account_desc")}</p>
      <div className="flex flex-wrap justify-center gap-2">
        <Button onClick={() => navigate("/import")}>{t("dashboard.import_report")}</Button>
        <Button variant="outline" disabled={sample.busy} onClick={sample.load}>
          {sample.busy ? t("common.loading") : t("dashboard.load_sample")}
        </Button>
        <Button variant="ghost" onClick={() => navigate("/accounts")}>
          {t("dashboard.manage_accounts")}
        </Button>
      </div>
    </div>
  );
}

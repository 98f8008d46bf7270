import { t } from "../../i18n";
import { Button } from "../../components/analysis";

// The two buttons that open an account's analysis or its trades; disabled while the record
// has no account to open.
export function OpenAccountButtons({
  enabled,
  open,
}: {
  enabled: boolean;
  open: (path: string) => void;
}) {
  return (
    <>
      <Button
        size="sm"
        variant="outline"
        disabled={!enabled}
        onClick={() => enabled && open("/analysis/overview/performance")}
      >
        {t("accounts.act_analysis")}
      </Button>
      <Button
        size="sm"
        variant="outline"
        disabled={!enabled}
        onClick={() => enabled && open("/trades")}
      >
        {t("accounts.act_trades")}
      </Button>
    </>
  );
}

// Loading the sample account from the dashboard's empty state.
import { useState } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { storeImportedBasis } from "../../stores/analysisBasis";
import { useAppStore } from "../../stores/appStore";
import { useAccountsStore } from "../../stores/accountsStore";
import { t } from "../../i18n";
import type { AccountRow } from "../../stores/types";

export function useSampleData() {
  const [busy, setBusy] = useState(false);
  const load = async () => {
    setBusy(true);
    try {
      const result = await commandApi.createSampleData();
      const accountId = result?.account_id as string;
      useAppStore.getState().setActiveAccountId(accountId);
      useAppStore.getState().setActiveProject(null);
      if (result?.analysis_basis) storeImportedBasis(accountId, result.analysis_basis);
      const list = (await commandApi.listAccountsLocal(false, false)) as AccountRow[];
      useAccountsStore.getState().setAccounts(Array.isArray(list) ? list : []);
      toast.success(t("dashboard.sample_loaded", { count: result?.trade_count }));
    } catch (err) {
      toast.error(`${t("dashboard.sample_failed")}${errorText(err)}`);
    } finally {
      setBusy(false);
    }
  };
  return { busy, load };
}

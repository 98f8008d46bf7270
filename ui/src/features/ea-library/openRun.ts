// Opening a run of the EA library for analysis: the revocation check where the run asks for one,
// the local copy or the signed remote view pack, then the account, its basis and the EA context.
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import type { EaOpenedRunReply, EaRevocationCheckReply } from "../../api/decode";
import { errorText } from "../../errors/errorText";
import { tradesWarmupJob } from "../../routing/preload";
import { warmupQueue } from "../../routing/warmupQueue";
import { t } from "../../i18n";
import { mergeBasisEntry } from "../../stores/analysisBasis";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAppStore } from "../../stores/appStore";
import type { AccountRow } from "../../stores/types";
import { hasViewPack, isRec, runId, text, viewPackPackages, type Rec } from "./eaModel";

export interface OpenTarget {
  run: Rec;
  ea: Rec;
  eaId: string;
  cached: Rec | undefined;
  preview: boolean;
}

/** False when the open was stopped before any work (a toast says why). */
export async function openEaRun(
  { run, ea, eaId, cached, preview }: OpenTarget,
  reloadCached: () => Promise<unknown>,
): Promise<boolean> {
  const status = useAppStore.getState().sidecarStatus;
  if (status !== "ready") {
    toast.warning(
      t(
        status === "starting"
          ? "ea_library.detail.toast_preparing"
          : "ea_library.detail.toast_unavailable",
      ),
    );
    return false;
  }
  const remote = hasViewPack(run);
  if (!cached && !remote) {
    toast.warning(t("ea_library.detail.toast_viewpack_missing"));
    return false;
  }
  const id = runId(run);
  const title = text(run, "title") || id;
  try {
    if (run.requiresOnlineRevocationCheck === true) {
      let check: EaRevocationCheckReply;
      try {
        check = await commandApi.eaLibraryRevocationCheck(id, preview);
      } catch {
        toast.warning(t("ea_library.detail.toast_revocation_offline"));
        return false;
      }
      if (check?.ok === true && (check.revoked === true || check.exists === false)) {
        toast.error(t("ea_library.detail.toast_revoked"));
        await reloadCached();
        return false;
      }
    }
    let result: EaOpenedRunReply;
    let kind: "cached" | "repaired" | "remote";
    const openRemote = () =>
      commandApi.eaLibraryOpenRemoteRun(
        { ...run, eaName: text(ea, "name") || eaId || "" },
        viewPackPackages(run),
        preview,
      );
    if (cached) {
      try {
        result = await commandApi.eaLibraryOpenCachedRun(id);
        kind = "cached";
      } catch (err) {
        if (!remote) throw err;
        result = await openRemote();
        kind = "repaired";
      }
    } else {
      result = await openRemote();
      kind = "remote";
    }
    const accountId = String(result?.account_id ?? "");
    const basis = isRec(result?.analysis_basis) ? result.analysis_basis : undefined;
    const initial = typeof basis?.initialBalance === "number" ? basis.initialBalance : 10000;
    if (kind !== "cached") await commandApi.getCorePack(accountId, null, null, initial);
    const app = useAppStore.getState();
    app.setActiveAccountId(accountId);
    app.setActiveProject(null);
    if (basis) {
      mergeBasisEntry(`account:${accountId}`, {
        source: "imported",
        initialBalance: basis.initialBalance,
        currency: basis.currency,
        leverage: basis.leverage,
      });
    }
    app.setEaContext({
      eaId,
      eaName: text(ea, "name") || t("ea_library.detail.unknown_ea"),
      runId: id,
      runTitle: title,
      symbol: text(run, "symbol") || undefined,
      timeframe: text(run, "timeframe") || undefined,
      preview,
    });
    const plain = (await commandApi.listAccountsLocal(false, false)) as AccountRow[];
    let all = plain;
    try {
      all = (await commandApi.listAccountsLocal(false, true)) as AccountRow[];
    } catch {
      // The plain list still holds every other account.
    }
    const opened = all.find((a) => a.id === accountId);
    useAccountsStore
      .getState()
      .setAccounts(opened && !plain.some((a) => a.id === accountId) ? [...plain, opened] : plain);
    await reloadCached();
    // A remote run holds no trade list to fetch ahead.
    const remoteRun = result?.remote === true || result?.storage_mode === "remote_viewpack";
    if (!remoteRun) {
      const job = tradesWarmupJob();
      if (job) warmupQueue.enqueue(job);
    }
    toast.success(
      t(
        kind === "cached"
          ? "ea_library.detail.opened_cached"
          : kind === "repaired"
            ? "ea_library.detail.opened_remote_cached_fallback"
            : remoteRun
              ? "ea_library.detail.opened_remote"
              : "ea_library.detail.opened_downloaded",
      ),
    );
    return true;
  } catch (err) {
    toast.error(t("ea_library.open_fail_toast", { title, error: errorText(err) }));
    return false;
  }
}

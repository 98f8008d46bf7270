// The accounts page's lists and figures: what it fetches, apart from how it shows them.
import { useEffect, useRef, useState } from "react";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { useAppStore } from "../../stores/appStore";
import { useAccountsStore } from "../../stores/accountsStore";
import { accountInitialBalance } from "../../stores/analysisBasis";
import { isLibraryAccount } from "./accountModel";
import { t } from "../../i18n";
import type { AccountRow, SidecarStatus } from "../../stores/types";

export type Rec = Record<string, unknown>;
export type Tab = "trading" | "backtests" | "ea" | "imports";
export interface Lists {
  all: AccountRow[];
  imports: Rec[];
  runs: Rec[];
  active: AccountRow[];
  archived: boolean;
}
export interface Figure {
  loading?: boolean;
  data?: Rec;
  error?: string;
}

// The last lists, shown at once when the page is opened again.
let memo: Lists | null = null;

/** The accounts (all and active), import records and cached EA runs, reloaded on every change. */
export function useAccountLists(
  activeId: string | null,
  archived: boolean,
  reloadCount: number,
  status: SidecarStatus,
) {
  const [lists, setLists] = useState<Lists | null>(memo && memo.archived === false ? memo : null);
  const [listError, setListError] = useState<string | null>(null);
  const [tabErrors, setTabErrors] = useState<Partial<Record<Tab, string>>>({});
  const loadSeq = useRef(0);
  useEffect(() => {
    const seq = ++loadSeq.current;
    if (memo && memo.archived === archived) setLists(memo);
    (async () => {
      let all: AccountRow[];
      try {
        all = (await commandApi.listAccountsLocal(archived, true)) ?? [];
      } catch (err) {
        if (seq === loadSeq.current) setListError(errorText(err));
        return;
      }
      let active: AccountRow[];
      try {
        active = (await commandApi.listAccountsLocal(false, false)) ?? [];
      } catch {
        active = all.filter((a) => !isLibraryAccount(a));
      }
      const currentId = useAppStore.getState().activeAccountId;
      if (currentId && !active.some((a) => a.id === currentId)) {
        let lib = all.find((a) => a.id === currentId && isLibraryAccount(a));
        if (!lib) {
          try {
            const more = ((await commandApi.listAccountsLocal(false, true)) ?? []) as AccountRow[];
            lib = more.find((a) => a.id === currentId && isLibraryAccount(a));
          } catch {
            lib = undefined;
          }
        }
        if (lib) active = [...active, lib];
      }
      const errors: Partial<Record<Tab, string>> = {};
      let imports: Rec[] = [];
      if (useAppStore.getState().sidecarStatus === "ready") {
        try {
          imports = ((await commandApi.listImports(undefined, true)) ?? []) as Rec[];
        } catch (err) {
          errors.imports = errorText(err);
        }
      }
      let runs: Rec[] = [];
      try {
        const r = await commandApi.eaLibraryCachedRuns();
        runs = Array.isArray(r?.runs) ? r.runs : Array.isArray(r) ? r : [];
      } catch (err) {
        errors.ea = errorText(err);
      }
      if (seq !== loadSeq.current) return;
      const next = { all, imports, runs, active, archived };
      memo = next;
      setLists(next);
      setListError(null);
      setTabErrors(errors);
      useAccountsStore.getState().setAccounts(active);
    })();
  }, [activeId, archived, reloadCount, status]);
  // Applies a local change at once (and to the remembered lists), before the next reload.
  const change = (edit: (l: Lists) => Lists) => {
    setLists((l) => (l ? edit(l) : l));
    if (memo) memo = edit(memo);
  };
  return { lists, listError, tabErrors, change };
}

/** Key figures of the visible accounts, fetched four at a time. */
export function useAccountFigures(
  visibleIds: string[],
  lists: Lists | null,
  status: SidecarStatus,
): { figures: Record<string, Figure>; forget: (id: string) => void } {
  const [figures, setFigures] = useState<Record<string, Figure>>({});
  const figureSeq = useRef(0);
  const idsKey = visibleIds.join(",");
  useEffect(() => {
    const seq = ++figureSeq.current;
    if (visibleIds.length === 0) {
      setFigures({});
      return;
    }
    if (status !== "ready") {
      const next: Record<string, Figure> = {};
      for (const id of visibleIds)
        next[id] =
          status === "starting" ? { loading: true } : { error: t("accounts.metrics_preparing") };
      setFigures(next);
      return;
    }
    setFigures((prev) =>
      Object.fromEntries(visibleIds.map((id) => [id, { ...prev[id], loading: true }])),
    );
    const queue = [...visibleIds];
    const all = lists?.all ?? [];
    const worker = async () => {
      for (let id = queue.shift(); id !== undefined; id = queue.shift()) {
        const row = all.find((a) => a.id === id);
        try {
          const data = await commandApi.getMetrics(
            id,
            undefined,
            undefined,
            accountInitialBalance(row),
          );
          if (seq === figureSeq.current) setFigures((f) => ({ ...f, [id]: { data } }));
        } catch (err) {
          if (seq === figureSeq.current)
            setFigures((f) => ({ ...f, [id]: { error: errorText(err) } }));
        }
      }
    };
    void Promise.all(Array.from({ length: 4 }, worker));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [status, idsKey]);
  const forget = (id: string) =>
    setFigures((f) => {
      const next = { ...f };
      delete next[id];
      return next;
    });
  return { figures, forget };
}

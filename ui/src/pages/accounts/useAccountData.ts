// The accounts page's lists and figures: what it fetches, apart from how it shows them.
import { useState } from "react";
import { commandApi } from "../../api/commandApi";
import { isBuiltMethod } from "../../api/builtCommands";
import { errorText } from "../../errors/errorText";
import { useAppStore } from "../../stores/appStore";
import { useAccountsStore } from "../../stores/accountsStore";
import { isLibraryAccount } from "./accountModel";
import { decodeAccountList, decodeEaRuns, decodeImportList } from "../../api/decode";
import { useAnalysisResource } from "../../components/analysis";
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

interface LoadedLists {
  lists: Lists;
  tabErrors: Partial<Record<Tab, string>>;
}

// The active account when it is missing from the plain list but stays selectable there: a loaded
// EA sample, or an archived account the user loaded from the archived view.
const keptActive = (a: AccountRow, id: string) =>
  a.id === id && (isLibraryAccount(a) || !!a.archived);

export async function loadLists(archived: boolean): Promise<LoadedLists> {
  const all = decodeAccountList(await commandApi.listAccountsLocal(archived, true));
  let active: AccountRow[];
  try {
    active = decodeAccountList(await commandApi.listAccountsLocal(false, false));
  } catch {
    active = all.filter((a) => !isLibraryAccount(a));
  }
  const currentId = useAppStore.getState().activeAccountId;
  if (currentId && !active.some((a) => a.id === currentId)) {
    let lib =
      all.find((a) => keptActive(a, currentId)) ??
      useAccountsStore.getState().accounts.find((a) => a.id === currentId && !!a.archived);
    if (!lib) {
      try {
        const more = decodeAccountList(await commandApi.listAccountsLocal(false, true));
        lib = more.find((a) => a.id === currentId && isLibraryAccount(a));
      } catch {
        lib = undefined;
      }
    }
    if (lib) active = [...active, lib];
  }
  const tabErrors: Partial<Record<Tab, string>> = {};
  let imports: Rec[] = [];
  if (useAppStore.getState().sidecarStatus === "ready") {
    try {
      imports = decodeImportList(await commandApi.listImports(undefined, true));
    } catch (err) {
      tabErrors.imports = errorText(err);
    }
  }
  let runs: Rec[] = [];
  // Cached EA runs come from the EA library; a build without it has none to list.
  if (isBuiltMethod("eaLibraryCachedRuns")) {
    try {
      runs = decodeEaRuns(await commandApi.eaLibraryCachedRuns());
    } catch (err) {
      tabErrors.ea = errorText(err);
    }
  }
  return { lists: { all, imports, runs, active, archived }, tabErrors };
}

/** The accounts (all and active), import records and cached EA runs, reloaded on every change. */
export function useAccountLists(
  activeId: string | null,
  archived: boolean,
  reloadCount: number,
  status: SidecarStatus,
) {
  // The lists do not depend on the selection: one entry per archive view, shown at once when the
  // page is opened again and emptied by every write.
  const resource = useAnalysisResource<LoadedLists>("accounts", () => loadLists(archived), {
    cacheKey: ["accounts:lists", archived],
    enabled: true,
    deps: [archived],
    reloadDeps: [activeId, reloadCount, status],
    cache: {
      refreshEnabled: true,
      onCacheWrite: (_, exact) =>
        useAccountsStore.getState().setAccounts((exact.data as LoadedLists).lists.active),
    },
  });
  const loaded = resource.data;
  // A local change shows at once, until the next answer replaces the lists.
  const [edited, setEdited] = useState<{ base: LoadedLists; lists: Lists } | null>(null);
  const lists = loaded ? (edited?.base === loaded ? edited.lists : loaded.lists) : null;
  const change = (edit: (l: Lists) => Lists) => {
    if (loaded && lists) setEdited({ base: loaded, lists: edit(lists) });
  };
  const listError = resource.error ?? resource.remoteError;
  return { lists, listError, tabErrors: loaded?.tabErrors ?? {}, change };
}

// The account list the frame and pages share, kept in local storage so the switcher is filled
// before the back end answers.
import { create } from "zustand";
import { readJson, writeStorage } from "../lib/storage";
import type { AccountRow } from "./types";

export const ACCOUNTS_CACHE_KEY = "kovra.accounts.cache.v1";

export function parseAccountsCache(value: unknown): AccountRow[] {
  if (!Array.isArray(value)) return [];
  return value.filter(
    (r): r is AccountRow =>
      r !== null &&
      typeof r === "object" &&
      typeof (r as AccountRow).id === "string" &&
      typeof (r as AccountRow).name === "string",
  );
}

interface AccountsState {
  accounts: AccountRow[];
  setAccounts: (list: AccountRow[]) => void;
}

export const useAccountsStore = create<AccountsState>((set) => ({
  accounts: parseAccountsCache(readJson(ACCOUNTS_CACHE_KEY)),
  setAccounts: (list) => {
    writeStorage(
      ACCOUNTS_CACHE_KEY,
      JSON.stringify(list.map((r) => ({ ...r, tags: Array.isArray(r.tags) ? r.tags : [] }))),
    );
    set({ accounts: list });
  },
}));

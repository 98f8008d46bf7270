import { beforeEach, describe, expect, it, vi } from "vitest";
import { useAppStore } from "../../stores/appStore";
import { useAccountsStore } from "../../stores/accountsStore";
import type { AccountRow } from "../../stores/types";

const api = vi.hoisted(() => ({
  listAccountsLocal: vi.fn(),
  listImports: vi.fn(async () => []),
  eaLibraryCachedRuns: vi.fn(async () => ({ runs: [] })),
}));
vi.mock("../../api/commandApi", () => ({ commandApi: api }));

const { loadLists } = await import("./useAccountData");

const account = (id: string, extra: Partial<AccountRow> = {}): AccountRow => ({
  id,
  name: `A ${id}`,
  broker: "B",
  currency: "USD",
  source_type: "mt4_html",
  archived: false,
  ...extra,
});
const live = [account("a1"), account("a2")];
const shelved = account("old", { archived: true });
const sample = account("lib", { source_type: "ea_library" });

// The engine's answers by (archived, includeLibrary).
function answers(rows: { archived: AccountRow[]; live: AccountRow[]; library: AccountRow[] }) {
  api.listAccountsLocal.mockImplementation(async (archived: boolean, withLibrary: boolean) =>
    archived ? rows.archived : withLibrary ? [...rows.live, ...rows.library] : rows.live,
  );
}

beforeEach(() => {
  vi.clearAllMocks();
  useAppStore.setState({ activeAccountId: null, sidecarStatus: "ready" });
  useAccountsStore.setState({ accounts: [] });
});

describe("the accounts page's lists keep the loaded account selectable", () => {
  it.each<[string, boolean, string, AccountRow[], string[]]>([
    ["no active account", false, "", [], ["a1", "a2"]],
    ["a live active account", false, "a1", [], ["a1", "a2"]],
    ["an archived account loaded from the archived view", true, "old", [], ["a1", "a2", "old"]],
    [
      "an archived account loaded, after leaving the archived view",
      false,
      "old",
      [shelved, ...live],
      ["a1", "a2", "old"],
    ],
    ["a loaded EA sample", false, "lib", [], ["a1", "a2", "lib"]],
    ["an account deleted elsewhere", false, "gone", [account("gone")], ["a1", "a2"]],
  ])("%s", async (_, archivedView, activeId, store, ids) => {
    answers({ archived: [shelved], live, library: [sample] });
    useAppStore.setState({ activeAccountId: activeId || null });
    useAccountsStore.setState({ accounts: store });
    const { lists } = await loadLists(archivedView);
    expect(lists.active.map((a) => a.id)).toEqual(ids);
  });
});

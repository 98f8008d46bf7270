import { beforeEach, describe, expect, it } from "vitest";
import { useAccountsStore } from "./accountsStore";
import { useAppStore } from "./appStore";
import { buildScope } from "./analysisScope";
import { accountAfterProject, leaveProject } from "./leaveProject";
import type { AccountRow, ActiveProject } from "./types";

const accounts = [{ id: "a" }, { id: "b" }, { id: "c" }];
const project = (accountIds: string[]): ActiveProject => ({
  id: "p",
  name: "P",
  accountIds,
  dateFrom: null,
  dateTo: null,
  filter: {},
  baseCurrency: "USD",
});

describe("the account after a project", () => {
  it.each<[string, ActiveProject | null, string | null, { id: string }[], string | null]>([
    ["the active account stays", project(["c"]), "b", accounts, "b"],
    ["else the project's first listed account", project(["gone", "c", "a"]), null, accounts, "c"],
    ["an active account no longer listed gives way", project(["c"]), "gone", accounts, "c"],
    ["else the list's first account", project(["gone"]), null, accounts, "a"],
    ["no project, no active account", null, null, accounts, "a"],
    ["no accounts at all", project(["a"]), null, [], null],
  ])("%s", (_, p, active, list, next) => expect(accountAfterProject(p, active, list)).toBe(next));
});

describe("leaving a project", () => {
  beforeEach(() => {
    useAccountsStore.setState({ accounts: accounts as AccountRow[] });
    useAppStore.getState().setActiveProject(project(["b", "c"]));
    useAppStore.getState().setActiveAccountId(null);
    useAppStore.getState().setEaContext({ eaId: "e" } as never);
  });

  it("leaves a scope the pages can analyse: the project's first account", () => {
    leaveProject();
    const app = useAppStore.getState();
    expect(app.activeProject).toBeNull();
    expect(app.eaContext).toBeNull();
    expect(app.activeAccountId).toBe("b");
    const scope = buildScope(app.activeProject, app.activeAccountId, accounts as AccountRow[]);
    expect(scope).toMatchObject({ hasScope: true, isProject: false, accountId: "b" });
  });

  it("without accounts leaves no account active", () => {
    useAccountsStore.setState({ accounts: [] });
    leaveProject();
    expect(useAppStore.getState().activeAccountId).toBeNull();
    expect(useAppStore.getState().activeProject).toBeNull();
  });
});

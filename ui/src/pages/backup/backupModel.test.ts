import { describe, expect, it } from "vitest";
import { selectionAfterRestore, sizeText, stampText } from "./backupModel";
import type { ActiveProject } from "../../stores/types";

describe("backup size text", () => {
  it.each<[number, string]>([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [1048575, "1024.0 KB"],
    [1048576, "1.0 MB"],
    [5 * 1048576 + 524288, "5.5 MB"],
    [1073741824, "1.00 GB"],
    [2.5 * 1073741824, "2.50 GB"],
  ])("%d bytes → %s", (n, text) => expect(sizeText(n)).toBe(text));

  it("shows the creation time to the second without the T", () => {
    expect(stampText("2024-05-01T12:34:56.789Z")).toBe("2024-05-01 12:34:56");
  });
});

const project = (id: string): ActiveProject => ({
  id,
  name: "P",
  accountIds: ["a1"],
  dateFrom: null,
  dateTo: null,
  filter: {},
  baseCurrency: "USD",
});
const accounts = [
  { id: "a1", name: "One" },
  { id: "a2", name: "Two" },
];

describe("selection after a restore", () => {
  it.each([
    {
      case: "active project kept: refreshed from the restored record, account cleared",
      before: { activeProject: project("p1"), activeAccountId: "a2" },
      projects: [{ id: "p1", name: "Renamed", account_ids: ["a2"] }],
      want: { project: "Renamed", account: null },
    },
    {
      case: "active project gone: the previous account when it still exists",
      before: { activeProject: project("gone"), activeAccountId: "a2" },
      projects: [],
      want: { project: null, account: "a2" },
    },
    {
      case: "active project gone and account gone: the first account",
      before: { activeProject: project("gone"), activeAccountId: "zz" },
      projects: [],
      want: { project: null, account: "a1" },
    },
    {
      case: "no selection: the first account",
      before: { activeProject: null, activeAccountId: null },
      projects: [],
      want: { project: null, account: "a1" },
    },
  ])("$case", ({ before, projects, want }) => {
    const after = selectionAfterRestore(before, accounts, projects);
    expect(after.activeProject?.name ?? null).toBe(want.project);
    expect(after.activeAccountId).toBe(want.account);
  });

  it("leaves nothing selected when the restored workspace has no account", () => {
    const after = selectionAfterRestore({ activeProject: null, activeAccountId: "a1" }, [], []);
    expect(after).toEqual({ activeProject: null, activeAccountId: null });
  });
});

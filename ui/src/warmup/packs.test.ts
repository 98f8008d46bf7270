// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("../shell/ipc", () => ({ invoke: () => Promise.resolve(null) }));
// Client methods whose command the back end does not answer; empty unless a test says otherwise.
const notBuilt = new Set<string>();
vi.mock("../api/builtCommands", () => ({ isBuiltMethod: (m: string) => !notBuilt.has(m) }));
const { warmupScope, packJobKey, subPagePacks, prefetchAfterReady, warmSubPage } =
  await import("./packs");
const { warmupQueue } = await import("../routing/warmupQueue");
const { useAppStore } = await import("../stores/appStore");
const { useAccountsStore } = await import("../stores/accountsStore");

const project = (accountIds: string[]) => ({
  id: "p",
  name: "P",
  accountIds,
  dateFrom: "2024-01-01",
  dateTo: null,
  filter: {},
  baseCurrency: null,
});
const keys = () =>
  (warmupQueue as unknown as { waiting: { key: string }[] }).waiting.map((j) => j.key);

beforeEach(() => {
  notBuilt.clear();
  warmupQueue.clear();
  localStorage.clear();
  useAppStore.setState({ sidecarStatus: "ready", activeAccountId: null, activeProject: null });
  useAccountsStore.setState({
    accounts: [{ id: "a", name: "A", analysis_basis: { initialBalance: 5000 } }],
  });
});

describe("pack warm-up", () => {
  it("finds no scope while the engine is not ready", () => {
    useAppStore.setState({ sidecarStatus: "starting", activeAccountId: "a" });
    expect(warmupScope()).toBeNull();
    warmSubPage("performance");
    expect(keys()).toEqual([]);
  });

  it("warms the account when the project has no accounts", () => {
    useAppStore.setState({ activeAccountId: "a", activeProject: project([]) });
    expect(warmupScope()).toMatchObject({
      accountId: "a",
      scopeKey: "account:a",
      initialBalance: 5000,
    });
  });

  it("builds project scope with its dates and summed balances", () => {
    useAppStore.setState({ activeProject: project(["a", "b"]) });
    const scope = warmupScope()!;
    expect(scope).toMatchObject({
      projectId: "p",
      filter: { date_from: "2024-01-01" },
      initialBalance: 15000,
    });
    expect(packJobKey(scope, "core")).toBe(
      'analysis:project:p:core:{"date_from":"2024-01-01"}:15000',
    );
  });

  it("warms the portfolio pack only for projects with several accounts", () => {
    useAppStore.setState({ activeProject: project(["a"]) });
    prefetchAfterReady();
    expect(keys().some((k) => k.includes(":portfolio:"))).toBe(false);
    warmupQueue.clear();
    useAppStore.setState({ activeProject: project(["a", "b"]) });
    prefetchAfterReady();
    expect(keys().some((k) => k.includes(":portfolio:"))).toBe(true);
    expect(keys().filter((k) => k.startsWith("insights:"))).toHaveLength(4);
  });

  it("queues a sub-page's packs once and falls back to core", () => {
    useAppStore.setState({ activeAccountId: "a" });
    warmSubPage("psychology");
    warmSubPage("psychology");
    warmSubPage("advanced-risk");
    expect(keys().filter((k) => k.includes(":risk:") || k.includes(":psychology:"))).toHaveLength(
      2,
    );
    // A page that reads no pack queues none.
    warmSubPage("notes");
    expect(keys()).toHaveLength(2);
    expect(subPagePacks["not-a-page"]).toBeUndefined();
    warmSubPage("not-a-page");
    expect(keys().some((k) => k.includes(":core:"))).toBe(true);
  });

  it("queues no pack or insight whose command is not built", () => {
    for (const m of [
      "psychologySummary",
      "attributionCompute",
      "cohortCompute",
      "currencyExposureCompute",
      "lifecycleCompute",
    ])
      notBuilt.add(m);
    useAppStore.setState({ activeProject: project(["a", "b"]) });
    prefetchAfterReady();
    warmSubPage("psychology");
    expect(keys().filter((k) => k.includes(":psychology:") || k.startsWith("insights:"))).toEqual(
      [],
    );
    expect(keys().some((k) => k.includes(":core:"))).toBe(true);
    expect(keys().some((k) => k.includes(":portfolio:"))).toBe(true);
  });
});

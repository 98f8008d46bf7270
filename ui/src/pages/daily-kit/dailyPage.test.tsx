// @vitest-environment jsdom
// The daily page: its resource and frame together, over the real stores: what a page body shows for
// each selection and answer, and when the command is asked at all.
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { flush, mount } from "../../lib/render-hook.testing";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAppStore } from "../../stores/appStore";
import { wireSharedComponents } from "../../startup/wiring";
import { DailyPage } from "./dailyFrame";
import type { DailyScope } from "./useDailyResource";

function Probe({ load }: { load: (scope: DailyScope) => Promise<unknown> }) {
  return (
    <DailyPage name="probe" load={load} deps={["x"]} emptyText="Nothing here">
      <div data-testid="body">body</div>
    </DailyPage>
  );
}

async function shown(load: (scope: DailyScope) => Promise<unknown>) {
  const view = await mount(<Probe load={load} />);
  await flush(20);
  const text = view.container.textContent ?? "";
  await view.unmount();
  return text;
}

const project = (accountIds: string[]) => ({
  id: "p1",
  name: "P",
  accountIds,
  dateFrom: null,
  dateTo: null,
  filter: {},
  baseCurrency: "USD",
});

beforeAll(() => {
  wireSharedComponents();
  useAccountsStore.getState().setAccounts([{ id: "a1", name: "A", currency: "USD" }]);
});
beforeEach(() => {
  localStorage.clear();
  useAppStore.setState({ sidecarStatus: "ready", activeAccountId: "a1", activeProject: null });
});

describe("daily page", () => {
  it.each<[string, () => void]>([
    ["no account", () => useAppStore.setState({ activeAccountId: null })],
    ["a project without accounts", () => useAppStore.setState({ activeProject: project([]) })],
  ])("asks nothing with %s and says how to choose one", async (_, select) => {
    select();
    const load = vi.fn(async () => ({ available: true }));
    const text = await shown(load);
    expect(load).not.toHaveBeenCalled();
    expect(text).toContain("MT4/MT5");
  });

  it("hands the loader the project's selection", async () => {
    useAppStore.setState({ activeProject: project(["a1"]) });
    const load = vi.fn(async () => ({ available: true }));
    expect(await shown(load)).toContain("body");
    expect(load).toHaveBeenCalledWith({ accountId: undefined, projectId: "p1", filter: undefined });
  });

  it.each<[string, () => Promise<unknown>, string[], string[]]>([
    ["a result", async () => ({ available: true }), ["body"], []],
    [
      "an unsupported result, with its reason",
      async () => ({ available: false, reason: "Too few trades" }),
      ["Too few trades"],
      ["body"],
    ],
    [
      "an unsupported result without reason",
      async () => ({ available: false }),
      ["Nothing here"],
      ["body"],
    ],
    ["no answer", async () => null, ["Nothing here"], ["body"]],
    [
      "a failure",
      async () => {
        throw new Error("engine lost");
      },
      ["engine lost"],
      ["body"],
    ],
  ])("shows %s", async (_, load, has, hasNot) => {
    const text = await shown(load);
    for (const h of has) expect(text).toContain(h);
    for (const h of hasNot) expect(text).not.toContain(h);
  });
});

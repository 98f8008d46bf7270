// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { flush, renderHook } from "../../lib/render-hook.testing";
import type { ScopeDescriptor } from "./dashboardModel";

// The back end's snapshot file, as the read command answers it.
let fileRecord: unknown = null;
let readFails = false;
const readLastDashboardSnapshot = vi.fn(() =>
  readFails
    ? Promise.reject({ code: "IO.UNKNOWN", message: "[IO] gone" })
    : Promise.resolve(fileRecord),
);
const writeLastDashboardSnapshot = vi.fn((_payload: unknown) => Promise.resolve(null));
const log = vi.fn((_level: string, _msg: string, _ctx?: unknown) => Promise.resolve(null));
vi.mock("../../api/commandApi", () => ({
  commandApi: { readLastDashboardSnapshot, writeLastDashboardSnapshot, log },
}));

const { useDashboardSnapshot } = await import("./useDashboardSnapshot");
const { writeDashboardSnapshot } = await import("./snapshots");

const view = (net: number) => ({
  metrics: { net_profit: net },
  monthly: null,
  recentTrades: [],
  partialError: null,
});
const account7: ScopeDescriptor = {
  scopeKey: "account:7",
  scopeKind: "account",
  scopeId: "7",
  label: "主账户",
  accountIds: ["7"],
};
const project: ScopeDescriptor = {
  scopeKey: "project:p1",
  scopeKind: "project",
  scopeId: "p1",
  label: "组合",
  accountIds: ["7", "8"],
};
const record = (scopeKey: string, storedAt: number, data: unknown) => ({
  schema_version: 1,
  stored_at: storedAt,
  scope_key: scopeKey,
  scope_kind: scopeKey.split(":")[0],
  scope_id: scopeKey.split(":")[1],
  scope_label: null,
  data,
});

const mount = async (d: ScopeDescriptor) => {
  const h = await renderHook((p: ScopeDescriptor) => useDashboardSnapshot(p, 0)[0], d);
  await flush();
  return h;
};

beforeEach(() => {
  localStorage.clear();
  fileRecord = null;
  readFails = false;
  readLastDashboardSnapshot.mockClear();
  writeLastDashboardSnapshot.mockClear();
  log.mockClear();
});

describe("dashboard snapshot at start", () => {
  it.each<[string, ScopeDescriptor, unknown, number | null]>([
    ["the scope's own file snapshot", account7, record("account:7", 50, view(3)), 3],
    ["an account's snapshot inside a project", project, record("account:8", 50, view(4)), 4],
    ["another scope's snapshot", account7, record("account:8", 50, view(5)), null],
    ["a case-changed scope key", account7, record("Account:7", 50, view(5)), null],
    ["unusable data", account7, record("account:7", 50, { metrics: null }), null],
    ["no file", account7, null, null],
  ])("shows %s only when it fits", async (_name, d, rec, net) => {
    fileRecord = rec;
    const h = await mount(d);
    expect(readLastDashboardSnapshot).toHaveBeenCalledTimes(1);
    if (net === null) expect(h.current).toBeNull();
    else
      expect(h.current).toMatchObject({
        data: { metrics: { net_profit: net } },
        storedAt: 50,
        source: "file",
        scopeKey: d.scopeKey,
      });
    await h.unmount();
  });

  it.each<[string, number, string, number]>([
    ["the file's when newer", 200, "file", 2],
    ["the file's on a tie", 100, "file", 2],
    ["the local one when the file is older", 99, "localStorage", 1],
  ])("keeps %s", async (_name, fileAt, source, net) => {
    const now = Date.now();
    writeDashboardSnapshot({
      scopeKey: "account:7",
      scopeKind: "account",
      scopeId: "7",
      scopeLabel: "主账户",
      data: view(1),
      storedAt: now - 1000 + 100,
    });
    fileRecord = record("account:7", now - 1000 + fileAt, view(2));
    const h = await mount(account7);
    expect(h.current).toMatchObject({ source, data: { metrics: { net_profit: net } } });
    // The local copy is also handed to the back end's file, under the snake_case keys.
    expect(writeLastDashboardSnapshot).toHaveBeenCalledWith({
      scope_key: "account:7",
      scope_kind: "account",
      scope_id: "7",
      scope_label: "主账户",
      data: view(1),
      stored_at: now - 900,
    });
    await h.unmount();
  });

  it("logs a failed read as a start-up miss and shows nothing", async () => {
    readFails = true;
    const h = await mount(account7);
    expect(h.current).toBeNull();
    expect(log).toHaveBeenCalledWith(
      "warn",
      "[KOVRA startup] dashboard visible-snapshot miss",
      expect.objectContaining({ source: "file" }),
    );
    await h.unmount();
  });
});

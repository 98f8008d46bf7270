import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn();
vi.mock("../shell/ipc", () => ({ invoke: (...a: unknown[]) => invoke(...a) }));
const { commandApi, clientCommands } = await import("./commandApi");

beforeEach(() => {
  invoke.mockReset();
  invoke.mockResolvedValue(null);
});

describe("commandApi", () => {
  it("covers every command of the table but the two the page never sends", () => {
    expect(clientCommands.size).toBe(229);
    expect(clientCommands.has("kovra_list_accounts")).toBe(false);
    expect(clientCommands.has("kovra_ea_library_sync_run")).toBe(false);
    expect(Object.keys(commandApi)).toHaveLength(231);
  });

  it.each<[string, unknown[], string, unknown]>([
    ["log", ["info", "m"], "kovra_log", { payload: { level: "info", msg: "m", ctx: null } }],
    ["updateCheck", [], "kovra_update_check", { channel: "stable" }],
    ["listAccounts", [], "kovra_list_accounts_local", { archived: false, includeLibrary: false }],
    ["deleteAccount", ["a"], "kovra_delete_account", { id: "a", hard: false }],
    [
      "listTrades",
      [{ accountId: "a" }],
      "kovra_list_trades",
      { accountId: "a", page: 1, pageSize: 100 },
    ],
    ["authLogin", ["u", "p"], "kovra_auth_login", { payload: { username: "u", password: "p" } }],
    ["openPath", ["/w"], "kovra_open_path", { payload: { path: "/w" } }],
    [
      "clearLastDashboardSnapshot",
      ["account:1"],
      "kovra_clear_last_dashboard_snapshot",
      { scopeKey: "account:1" },
    ],
    ["getMfeMae", ["a"], "kovra_mfe_mae", { accountId: "a" }],
    [
      "eaLibraryAnalyze",
      ["r", "m"],
      "kovra_ea_library_analyze",
      { runId: "r", metric: "m", paramsHash: "", preview: false },
    ],
    [
      "runRiskBudget",
      [{ accountId: "a", riskValues: [1], oosRatio: 0.3 }],
      "kovra_run_task",
      { kind: "risk_budget", params: { account_id: "a", risk_values: [1], oos_ratio: 0.3 } },
    ],
    [
      "calculatorSimple",
      [{ symbol: "X", entry: 1, extra: 5 }],
      "kovra_calculator_simple",
      { symbol: "X", entry: 1 },
    ],
    ["ensureSidecarReady", [], "kovra_ensure_sidecar_ready", {}],
  ])("%s", async (method, args, command, body) => {
    await commandApi[method](...args);
    const call = invoke.mock.calls.find((c) => c[0] === command);
    expect(call?.[1]).toEqual(body);
  });
});

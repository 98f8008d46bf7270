import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn();
vi.mock("../shell/ipc", () => ({ invoke: (...a: unknown[]) => invoke(...a) }));
const { commandApi, clientCommands, longLivedReads } = await import("./commandApi");

interface ManifestCommand {
  name: string;
  client?: string;
  aliases?: string[];
  long_lived?: boolean;
}
// The manifests are the back end's, beside the UI.
const manifestDir = join(__dirname, "..", "..", "..", "src", "commands");
const manifestCommands: ManifestCommand[] = readdirSync(manifestDir)
  .filter((f) => f.endsWith(".json"))
  .flatMap((f) => JSON.parse(readFileSync(join(manifestDir, f), "utf8")).commands);
const api = commandApi as unknown as Record<string, (...a: unknown[]) => Promise<unknown>>;

beforeEach(() => {
  invoke.mockReset();
  invoke.mockResolvedValue(null);
});

describe("commandApi", () => {
  it("has one method per manifest command with a client method, and no other", () => {
    const sent = manifestCommands.filter((c) => c.client !== undefined);
    expect([...clientCommands].sort()).toEqual(sent.map((c) => c.name).sort());
    const methods = sent.flatMap((c) => [c.client as string, ...(c.aliases ?? [])]);
    expect(Object.keys(commandApi).sort()).toEqual([...methods, "runRiskBudget"].sort());
    for (const c of manifestCommands.filter((m) => m.client === undefined)) {
      expect(clientCommands.has(c.name)).toBe(false);
    }
    expect([...longLivedReads].sort()).toEqual(
      manifestCommands
        .filter((c) => c.long_lived)
        .map((c) => c.name)
        .sort(),
    );
  });

  it("is written from the current manifests", () => {
    const script = join(__dirname, "..", "..", "..", "scripts", "gen-commands.py");
    expect(() => execFileSync("python3", [script, "--check"], { stdio: "pipe" })).not.toThrow();
  }, 60_000);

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
    [
      "log",
      ["warn", "m", { a: 1 }],
      "kovra_log",
      { payload: { level: "warn", msg: "m", ctx: { a: 1 } } },
    ],
    ["listImports", [undefined, null], "kovra_list_imports", { includeLibrary: false }],
    ["getMetrics", ["a", null], "kovra_get_metrics", { accountId: "a", projectId: null }],
    [
      "professionalParameterLab",
      [{ experiment: "sl", extra: 1 }],
      "kovra_professional_parameter_lab",
      { experiment: "sl", extra: 1 },
    ],
    ["professionalStatisticalEvidence", [], "kovra_professional_statistical_evidence", {}],
    [
      "eaLibraryList",
      [{ query: "q", perPage: 5, other: 1 }],
      "kovra_ea_library_list",
      { query: "q", perPage: 5, preview: false },
    ],
    ["updateCheck", ["beta"], "kovra_update_check", { channel: "beta" }],
  ])("%s", async (method, args, command, body) => {
    await api[method](...args);
    const call = invoke.mock.calls.find((c) => c[0] === command);
    expect(call?.[1]).toEqual(body);
  });
});

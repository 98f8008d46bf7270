// @vitest-environment jsdom
// The dashboard, performance and import pages rendered with answers the engine gave for a real
// MT4 statement: the figures on screen are the engine's own.
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { MemoryRouter } from "react-router-dom";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { replayViewOf } from "../pages/time-machine/replayView.testing";
import answers from "./fynturaEngineAnswers.json";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const invoke = vi.fn(async (cmd: string, args?: unknown): Promise<unknown> => {
  if (cmd === "kovra_get_core_pack") return structuredClone(answers.corePack);
  if (cmd === "kovra_list_trades") return structuredClone(answers.trades);
  // The replay's view is made from the recorded rows, oldest close first.
  if (cmd === "kovra_trade_replay_view") {
    const rows = [...answers.trades.rows].sort((a, b) =>
      a.close_time_utc < b.close_time_utc ? -1 : a.close_time_utc > b.close_time_utc ? 1 : 0,
    );
    return replayViewOf(rows, (args ?? {}) as Record<string, unknown>);
  }
  if (cmd === "kovra_list_accounts_local") return structuredClone(answers.accounts);
  if (cmd === "kovra_list_imports") return structuredClone(answers.imports);
  if (cmd === "kovra_get_metrics") return structuredClone(answers.metrics);
  if (cmd === "kovra_ea_library_cached_runs") return { runs: [] };
  return null;
});
vi.mock("../shell/ipc", () => ({
  invoke: (cmd: string, args?: unknown) => invoke(cmd, args),
}));
vi.mock("../components/charts", () => ({
  EquityCurveChart: ({ data }: { data: unknown[] }) => (
    <div data-testid="equity-chart">{data.length}</div>
  ),
  MonthlyHeatmap: () => <div data-testid="heatmap" />,
  HistogramChart: () => null,
  MultiLineChart: () => null,
}));

const ACCOUNT = answers.importResult.account_id;
const m = answers.corePack.metrics;

let root: Root | null = null;
let container: HTMLElement;

async function mount(node: React.ReactNode) {
  container = document.createElement("div");
  document.body.appendChild(container);
  root = createRoot(container);
  await act(async () => root!.render(<MemoryRouter>{node}</MemoryRouter>));
  for (let i = 0; i < 20; i++) await act(async () => new Promise((r) => setTimeout(r, 5)));
}

const text = (sel: string) => container.querySelector(sel)?.textContent ?? "";

beforeAll(async () => {
  const { initTranslations } = await import("../i18n");
  initTranslations();
  const { wireSharedComponents } = await import("../startup/wiring");
  wireSharedComponents();
  const { useAppStore } = await import("../stores/appStore");
  const { useAccountsStore } = await import("../stores/accountsStore");
  useAccountsStore.getState().setAccounts([
    {
      id: ACCOUNT,
      name: "Fyntura",
      currency: "USD",
      analysis_basis: answers.importResult.analysis_basis,
    },
  ]);
  useAppStore.setState({ sidecarStatus: "ready", activeAccountId: ACCOUNT, activeProject: null });
});

afterEach(async () => {
  await act(async () => root?.unmount());
  container.remove();
});

describe("pages over real engine answers", () => {
  it("accounts page lists the account with the engine's key figures and its import record", async () => {
    const { ConfirmProvider } = await import("../frame/ConfirmProvider");
    const { AccountsPage } = await import("../pages/accounts/AccountsPage");
    await mount(
      <ConfirmProvider>
        <AccountsPage />
      </ConfirmProvider>,
    );
    const card = container.querySelector('[data-testid="account-card"]');
    expect(card?.textContent).toContain(answers.accounts[0].name);
    const figures = text('[data-testid="account-figures"]');
    expect(figures).toContain("297 笔");
    expect(figures).toContain("$1,635.24");
    expect(figures).toContain(`${answers.metrics.win_rate.toFixed(1)}%`);
    expect(container.textContent).toContain("导入记录 1");
  });

  it("dashboard shows the core pack's figures and the latest trades", async () => {
    const { DashboardPage } = await import("../pages/dashboard/DashboardPage");
    await mount(<DashboardPage />);
    expect(text('[data-card="net_profit"] [data-value]')).toBe("$1,635.24");
    expect(text('[data-card="trade_count"] [data-value]')).toBe(String(m.trade_count));
    expect(text('[data-card="win_rate"] [data-value]')).toBe(`${m.win_rate.toFixed(2)}%`);
    expect(text('[data-card="profit_factor"] [data-value]')).toBe(m.profit_factor.toFixed(2));
    expect(text('[data-card="std_drawdown"] [data-value]')).toBe(
      `${m.max_drawdown_pct.toFixed(2)}%`,
    );
    expect(container.querySelector('[data-testid="equity-chart"]')).not.toBeNull();
    expect(container.textContent).toContain("01-22 18:15");
    const stored = Object.keys(localStorage).filter((k) =>
      k.startsWith("kovra.dashboardSnapshot.data.v1:"),
    );
    expect(stored).toEqual([
      `kovra.dashboardSnapshot.data.v1:${encodeURIComponent(`account:${ACCOUNT}`)}`,
    ]);
    expect(invoke.mock.calls.some((c) => c[0] === "kovra_write_last_dashboard_snapshot")).toBe(
      true,
    );
  });

  it("performance page shows the net profit, key figures and period groups", async () => {
    const { PerformancePage } = await import("../pages/performance/PerformancePage");
    await mount(<PerformancePage />);
    expect(text('[data-testid="hero-net"]')).toBe("$1,635.24");
    expect(text('[data-figure="trade_count"]')).toContain(String(m.trade_count));
    expect(text('[data-figure="profit_factor"]')).toContain(m.profit_factor.toFixed(2));
    expect(container.textContent).toContain("按交易时段");
    expect(container.querySelectorAll("[data-figure]").length).toBe(10);
  });

  it("the performance page's result is kept under the keys the dashboard reads", async () => {
    localStorage.clear();
    const { PerformancePage } = await import("../pages/performance/PerformancePage");
    await mount(<PerformancePage />);
    const { readInstantResource } = await import("../lib/instant-resource");
    const { dashboardResourceKey, performanceResourceKey } =
      await import("../pages/dashboard/snapshots");
    const { accountInitialBalance } = await import("../stores/analysisBasis");
    const { useAccountsStore } = await import("../stores/accountsStore");
    const { readStorage } = await import("../lib/storage");
    const { EPOCH_KEY } = await import("../api/client");
    const keyInput = {
      accountId: ACCOUNT,
      projectId: null,
      filter: null,
      initialBalance: accountInitialBalance(useAccountsStore.getState().accounts[0]),
      mutationEpoch: Number(readStorage(EPOCH_KEY)) || 0,
    };
    const perf = readInstantResource<{ metrics: Record<string, unknown> }>(
      performanceResourceKey(keyInput),
    );
    expect(perf?.data.metrics.trade_count).toBe(m.trade_count);
    const dash = readInstantResource<{ metrics: Record<string, unknown> }>(
      dashboardResourceKey(keyInput),
    );
    expect(dash?.data.metrics.net_profit).toBe(m.net_profit);
  });

  it("time machine replays from the initial balance and says that cash flows are left out", async () => {
    const { TimeMachinePage } = await import("../pages/time-machine/TimeMachinePage");
    await mount(<TimeMachinePage />);
    const rows = answers.trades.rows;
    const cumulative = rows.reduce((sum, r) => sum + r.profit_net, 0);
    const initial = answers.importResult.analysis_basis.initialBalance;
    expect(text('[data-testid="tm-equity"] [data-value]')).toBe(
      `$${(initial + cumulative).toFixed(2)}`,
    );
    // The account's deposits and withdrawals are not in a replay of trades: the page says so.
    expect(text('[data-testid="tm-equity-basis"]')).toContain("入金、出金不计入");
  });

  it("import page lists the import history once asked", async () => {
    const { ImportPage } = await import("../pages/import/ImportPage");
    await mount(<ImportPage />);
    const button = [...container.querySelectorAll("button")].find((b) =>
      b.textContent?.includes("查看导入历史"),
    );
    expect(button).toBeDefined();
    const calls = () => invoke.mock.calls.filter((c) => c[0] === "kovra_list_imports").length;
    const before = calls();
    await act(async () => button!.click());
    for (let i = 0; i < 10; i++) await act(async () => new Promise((r) => setTimeout(r, 5)));
    expect(calls()).toBe(before + 1);
    expect(container.textContent).toContain(`导入历史 (${answers.imports.length})`);
  });
});

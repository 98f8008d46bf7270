// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { configureAnalysisResource } from "../../components/analysis";
import { configureInstantResource } from "../../lib/instant-resource";
import { flush, mount } from "../../lib/render-hook.testing";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAppStore } from "../../stores/appStore";

const api = vi.hoisted(() => ({ getDailyRiskBudget: vi.fn() }));
vi.mock("../../api/commandApi", () => ({ commandApi: api }));
configureAnalysisResource({ useAnalysisScope, useMutationEpoch: () => 0 });
configureInstantResource({ useEngineReady: () => true });

const { DailyRiskBudgetPage } = await import("./DailyRiskBudgetPage");

const days = Array.from({ length: 45 }, (_, i) => ({
  date: `2024-02-${String((i % 28) + 1).padStart(2, "0")}`,
  pnl: i % 3 === 0 ? -400 : 120,
  pct_of_initial: i % 3 === 0 ? -0.04 : 0.012,
  budget_usage: i % 3 === 0 ? 1.33 : 0,
  breached: i % 3 === 0,
}));
const answer = (pct: number) => ({
  available: true,
  limit_amount: 100 * pct,
  daily_loss_limit_pct: pct,
  stats: {
    breach_days: 15,
    trading_days: 45,
    breach_rate: 1 / 3,
    consecutive_breach_max: 1,
    best_day: { date: "2024-02-02", pnl: 120 },
    worst_day: { date: "2024-02-01", pnl: -400 },
  },
  daily_pnl: days,
});

function type(input: HTMLInputElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  setter.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}
const q = (root: HTMLElement, id: string) =>
  root.querySelector<HTMLElement>(`[data-testid="${id}"]`);

beforeEach(() => {
  vi.clearAllMocks();
  localStorage.clear();
  useAppStore.setState({ activeProject: null, activeAccountId: "a1" });
  api.getDailyRiskBudget.mockImplementation(async (_a, _p, _f, pct: number) => answer(pct));
});

describe("the daily risk budget page", () => {
  it("loads at once, shows the last 30 days and the danger box, and loads each accepted edit", async () => {
    const { container, unmount } = await mount(<DailyRiskBudgetPage />);
    await flush();
    expect(api.getDailyRiskBudget).toHaveBeenCalledWith("a1", undefined, undefined, 3, 10000);
    expect(container.querySelectorAll('[data-testid="daily-risk-table"] tbody tr')).toHaveLength(
      30,
    );
    expect(q(container, "daily-risk-warning")).not.toBeNull();
    const limit = container.querySelector<HTMLInputElement>('[data-testid="daily-risk-limit"]')!;
    await act(async () => type(limit, "2.5"));
    await flush();
    expect(api.getDailyRiskBudget).toHaveBeenLastCalledWith("a1", undefined, undefined, 2.5, 10000);
    expect(q(container, "daily-risk-formula")?.textContent).toContain("2.5");
    // A cleared limit is refused without a call; the result on screen stays.
    const calls = api.getDailyRiskBudget.mock.calls.length;
    await act(async () => type(limit, ""));
    await flush();
    expect(api.getDailyRiskBudget.mock.calls.length).toBe(calls);
    expect(q(container, "daily-risk-problem")).not.toBeNull();
    expect(q(container, "daily-risk-kpis")).not.toBeNull();
    await unmount();
  });

  it("shows the insufficient-data state for an unavailable answer", async () => {
    api.getDailyRiskBudget.mockResolvedValue({ available: false, reason: "no_trades" });
    const { container, unmount } = await mount(<DailyRiskBudgetPage />);
    await flush();
    expect(q(container, "daily-risk-kpis")).toBeNull();
    expect(q(container, "daily-risk-form")).not.toBeNull();
    await unmount();
  });
});

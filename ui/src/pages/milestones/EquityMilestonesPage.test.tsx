// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { configureAnalysisResource } from "../../components/analysis";
import { configureInstantResource } from "../../lib/instant-resource";
import { flush, mount } from "../../lib/render-hook.testing";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAppStore } from "../../stores/appStore";
import { t } from "../../i18n";

const api = vi.hoisted(() => ({ getEquityMilestones: vi.fn() }));
vi.mock("../../api/commandApi", () => ({ commandApi: api }));
configureAnalysisResource({ useAnalysisScope, useMutationEpoch: () => 0 });
configureInstantResource({ useEngineReady: () => true });

const { EquityMilestonesPage } = await import("./EquityMilestonesPage");

const answer = {
  available: true,
  current_equity: 12500,
  goal_amount: 20000,
  to_go: 7500,
  progress_pct: 0.25,
  pace: { window_days: 91, pnl_in_window: 900, days_in_window: 91, pnl_per_day: 9.89 },
  eta: {
    already_reached: false,
    achievable: true,
    estimated_date: "2027-01-01",
    days_remaining: 759,
  },
  milestones: [
    { amount: 12500, reached: true, reached_at: "2024-03-01" },
    { amount: 15000, reached: false, reached_at: null },
  ],
};

const q = (root: HTMLElement, id: string) =>
  root.querySelector<HTMLElement>(`[data-testid="${id}"]`);

beforeEach(() => {
  vi.clearAllMocks();
  localStorage.clear();
  useAppStore.setState({ activeProject: null, activeAccountId: "a1" });
  api.getEquityMilestones.mockResolvedValue(answer);
});

describe("the equity milestones page", () => {
  it("asks for twice the capital, names the engine's window and loads a new window on Refresh", async () => {
    const { container, unmount } = await mount(<EquityMilestonesPage />);
    await flush();
    expect(api.getEquityMilestones.mock.calls[0]).toEqual([
      "a1",
      undefined,
      undefined,
      10000,
      20000,
      "month",
    ]);
    expect(q(container, "milestones-pct")?.textContent).toBe("25.0%");
    expect(container.querySelectorAll("[data-milestone]")).toHaveLength(2);
    expect(container.querySelector('[data-kpi="window_pnl"]')?.textContent).toContain(
      t("milestones.window_quarter_short"),
    );
    const window = container.querySelector<HTMLSelectElement>('[data-testid="milestones-window"]')!;
    await act(async () => {
      window.value = "year";
      window.dispatchEvent(new Event("change", { bubbles: true }));
    });
    await flush();
    expect(api.getEquityMilestones).toHaveBeenCalledTimes(1);
    await act(async () => q(container, "milestones-refresh")!.click());
    await flush();
    expect(api.getEquityMilestones.mock.calls[1][5]).toBe("year");
    await unmount();
  });
});

// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { configureAnalysisResource } from "../../components/analysis";
import { configureInstantResource } from "../../lib/instant-resource";
import { flush, mount } from "../../lib/render-hook.testing";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAppStore } from "../../stores/appStore";

const api = vi.hoisted(() => ({ getCompoundingProjection: vi.fn() }));
vi.mock("../../api/commandApi", () => ({ commandApi: api }));
configureAnalysisResource({ useAnalysisScope, useMutationEpoch: () => 0 });
configureInstantResource({ useEngineReady: () => true });

const { CompoundingProjectionPage } = await import("./CompoundingProjectionPage");

const answer = (months: number) => ({
  available: true,
  horizon_months: months,
  initial_balance: 10000,
  risk_pct: 1,
  stats: {
    expected_balance: 11000,
    p50: 10800,
    p5: 9000,
    p95: 13000,
    double_probability: 0.01,
    ruin_probability: 0,
  },
  percentile_paths: {
    months: [0, months],
    p5: [10000, 9000],
    p25: [10000, 10000],
    p50: [10000, 10800],
    p75: [10000, 11500],
    p95: [10000, 13000],
  },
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
  api.getCompoundingProjection.mockImplementation(async (_a, _p, _f, _b, months: number) =>
    answer(months),
  );
});

describe("the compounding projection page", () => {
  it("loads without a seed, loads typed values only on Recalculate, and refuses a bad horizon", async () => {
    const { container, unmount } = await mount(<CompoundingProjectionPage />);
    await flush();
    expect(api.getCompoundingProjection).toHaveBeenCalledTimes(1);
    expect(api.getCompoundingProjection.mock.calls[0]).toEqual([
      "a1",
      undefined,
      undefined,
      10000,
      12,
      1000,
      1,
    ]);
    expect(container.querySelectorAll('[data-testid="compounding-chart"] polyline')).toHaveLength(
      3,
    );
    const horizon = container.querySelector<HTMLInputElement>(
      '[data-testid="compounding-horizon"]',
    )!;
    await act(async () => type(horizon, "120"));
    await flush();
    expect(api.getCompoundingProjection).toHaveBeenCalledTimes(1);
    await act(async () => q(container, "compounding-recalculate")!.click());
    await flush();
    expect(api.getCompoundingProjection).toHaveBeenCalledTimes(2);
    expect(api.getCompoundingProjection.mock.calls[1][4]).toBe(120);
    await act(async () => type(horizon, "2.5"));
    await act(async () => q(container, "compounding-recalculate")!.click());
    await flush();
    expect(api.getCompoundingProjection).toHaveBeenCalledTimes(2);
    expect(q(container, "compounding-problem")).not.toBeNull();
    expect(q(container, "compounding-kpis")).not.toBeNull();
    await unmount();
  });
});

// @vitest-environment jsdom
// The later-segment and equity-control pages around the records they keep: the share field's
// bounds decide whether the analysis is asked for, saved marks name their accounts, and a preset
// name already kept cannot be saved again.
import { act } from "react";
import { MemoryRouter } from "react-router-dom";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { demoScope } from "../components/analysis/scope.testing";
import { flush, mount } from "../lib/render-hook.testing";
import { useAccountsStore } from "../stores/accountsStore";
import { useAppStore } from "../stores/appStore";
import type { AccountRow } from "../stores/types";

const requests = vi.hoisted(() => ({
  last: null as null | { enabled?: boolean; load: () => void },
  data: null as unknown,
}));
const api = vi.hoisted(() => ({
  oosConsistency: vi.fn(),
  oosListMarks: vi.fn(),
  oosUpsert: vi.fn(),
  oosDelete: vi.fn(),
  equityControlSimulate: vi.fn(),
  equityControlListPresets: vi.fn(),
  equityControlSavePreset: vi.fn(),
  equityControlDeletePreset: vi.fn(),
  publicProfileGenerate: vi.fn(),
  publicProfileListShares: vi.fn(),
  publicProfileSaveShare: vi.fn(),
  publicProfileDeleteShare: vi.fn(),
}));
vi.mock("../api/commandApi", () => ({ commandApi: api }));
vi.mock("../stores/analysisScope", async (actual) => ({
  ...(await actual<object>()),
  useAnalysisScope: () => demoScope,
}));
vi.mock("../components/analysis/useAnalysisResource", async (actual) => ({
  ...(await actual<object>()),
  useAnalysisResource: (
    _name: string,
    loader: (s: unknown) => unknown,
    options: { enabled?: boolean },
  ) => {
    requests.last = { enabled: options.enabled, load: () => loader(demoScope) };
    return {
      data: requests.data,
      loading: false,
      error: null,
      refreshing: false,
      reload: () => {},
      scope: demoScope,
    };
  },
}));

const { OOSConsistencyPage } = await import("./oos-consistency/OOSConsistencyPage");
const { EquityControlPage } = await import("./equity-control/EquityControlPage");
const { PublicProfilePage } = await import("./public-profile/PublicProfilePage");

function type(input: HTMLInputElement, value: string) {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}
const q = <E extends HTMLElement = HTMLElement>(root: HTMLElement, id: string) =>
  root.querySelector<E>(`[data-testid="${id}"]`);

async function open(node: React.ReactNode) {
  const opened = await mount(<MemoryRouter>{node}</MemoryRouter>);
  await flush();
  return opened;
}

beforeEach(() => {
  vi.clearAllMocks();
  requests.last = null;
  requests.data = null;
  useAppStore.setState({ sidecarStatus: "ready" });
  useAccountsStore.setState({
    accounts: [{ id: "72c69d66-5e02-4d0a", name: "Gold EA" } as AccountRow],
  });
  api.oosConsistency.mockResolvedValue({ available: false, warnings: [] });
  api.oosListMarks.mockResolvedValue({
    marks: [
      { account_id: "72c69d66-5e02-4d0a", oos_start_date: "2024-05-01" },
      { account_id: "9f00aa11-0000-4000", oos_start_date: "2024-06-01" },
    ],
  });
  api.equityControlListPresets.mockResolvedValue({
    presets: [{ id: "p1", name: "Tight", rules: [] }],
  });
  api.equityControlSavePreset.mockResolvedValue({ id: "p2" });
  api.publicProfileListShares.mockResolvedValue({ shares: [] });
});

const axisTicks = (root: HTMLElement, id: string) =>
  Array.from(
    root.querySelectorAll(`[data-testid="${id}"] [data-axis="value"] [data-tick]`),
    (t) => t.textContent,
  );

describe("the later-segment page", () => {
  it("names the account of each saved mark, by its id's start once the account is gone", async () => {
    const { container, unmount } = await open(<OOSConsistencyPage />);
    const badges = Array.from(q(container, "oos-marks")!.children, (b) => b.textContent);
    expect(badges).toEqual(["Gold EA · 2024-05-01", "9f00aa11 · 2024-06-01"]);
    await unmount();
  });

  it.each<[string, string, boolean, number | undefined]>([
    ["a share within the bounds", "25", true, 0.25],
    ["the lower bound", "10", true, 0.1],
    ["the upper bound", "50", true, 0.5],
    ["a share above the hint's bounds", "95", false, undefined],
    ["a share below them", "5", false, undefined],
    ["an empty field", "", false, undefined],
  ])("%s (%j): asked for %s", async (_, text, asked, share) => {
    const { container, unmount } = await open(<OOSConsistencyPage />);
    await act(async () => type(q<HTMLInputElement>(container, "oos-pct")!, text));
    expect(requests.last!.enabled).toBe(asked);
    expect(q(container, "oos-pct-error") === null).toBe(asked);
    if (asked) {
      requests.last!.load();
      expect(api.oosConsistency.mock.calls.at(-1)![1]).toBe(share);
    } else {
      expect(q(container, "oos-pct-error")!.textContent).toMatch(/10.*50/);
    }
    await unmount();
  });

  it("with a start date runs the date split and leaves out a share out of bounds", async () => {
    const { container, unmount } = await open(<OOSConsistencyPage />);
    await act(async () => type(q<HTMLInputElement>(container, "oos-start-date")!, "2024-03-01"));
    await act(async () => type(q<HTMLInputElement>(container, "oos-pct")!, "95"));
    expect(requests.last!.enabled).toBe(true);
    requests.last!.load();
    expect(api.oosConsistency.mock.calls.at(-1)!.slice(0, 2)).toEqual(["2024-03-01", undefined]);
    await unmount();
  });
});

describe("the equity-control page", () => {
  it.each<[string, string, boolean]>([
    ["a new name", "Loose", true],
    ["a kept preset's name", "Tight", false],
    ["a kept name with blanks at its ends", " Tight  ", false],
  ])("saves %s: %s", async (_, name, saves) => {
    const { container, unmount } = await open(<EquityControlPage />);
    await act(async () => type(q<HTMLInputElement>(container, "equity-preset-name")!, name));
    const button = q<HTMLButtonElement>(container, "equity-save")!;
    expect(button.disabled).toBe(!saves);
    expect(q(container, "equity-preset-taken")?.textContent ?? null).toBe(
      saves ? null : "已有名为“Tight”的预设，请换一个名称。",
    );
    await act(async () => button.click());
    expect(api.equityControlSavePreset).toHaveBeenCalledTimes(saves ? 1 : 0);
    await unmount();
  });
});

describe("the charts' value axes", () => {
  it("labels the equity-control curves in money", async () => {
    requests.data = {
      available: true,
      alerts: [],
      baseline_stats: { net_profit: 500, max_dd_pct: 2, sharpe: 1, calmar: 1 },
      baseline_curve: [10000, 9800, 10500],
      combined: { equity_curve: [10000, 10100, 10200], delta_vs_baseline: {} },
      rule_results: [],
    };
    const { container, unmount } = await open(<EquityControlPage />);
    expect(axisTicks(container, "equity-curves-axis")).toEqual([
      "$9,800",
      "$10,000",
      "$10,200",
      "$10,400",
    ]);
    await unmount();
  });

  it("labels a shallow public-profile drawdown in percent from 0 down", async () => {
    requests.data = {
      available: true,
      summary: { initial_balance: 10000, current_balance: 10100, n_months: 1, n_trades: 6 },
      kpi_card: { max_dd_pct: 0.03, sharpe: 1 },
      monthly_returns: [],
      drawdown_curve: [0, -0.01, -0.03, 0],
      verification: { license_id: "x", timestamp: "t", signature: "s" },
      qr_payload: "q",
    };
    const { container, unmount } = await open(<PublicProfilePage />);
    expect(axisTicks(container, "pp-drawdown-axis")).toEqual([
      "-0.03%",
      "-0.02%",
      "-0.01%",
      "0.00%",
    ]);
    await unmount();
  });
});

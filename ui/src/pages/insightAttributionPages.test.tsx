// @vitest-environment jsdom
// The lifecycle, attribution and currency exposure pages drawn from results in the engine's
// shape: each figure shown is the result's, formatted; engine texts stay text; a figure the
// engine does not give shows "—".
import { beforeEach, describe, expect, it, vi } from "vitest";
import { demoScope } from "../components/analysis/scope.testing";
import type { AnalysisScopeView } from "../components/analysis";
import { mount } from "../lib/render-hook.testing";
import { readAttributionResult } from "./attribution/attributionModel";
import { AttributionPage } from "./attribution/AttributionPage";
import { readCurrencyResult } from "./currency-exposure/currencyModel";
import { CurrencyExposurePage } from "./currency-exposure/CurrencyExposurePage";
import { readLifecycleResult } from "./lifecycle/lifecycleModel";
import { LifecyclePage } from "./lifecycle/LifecyclePage";

const shown: { scope: AnalysisScopeView; data: unknown; loading: boolean; error: string | null } = {
  scope: demoScope,
  data: null,
  loading: false,
  error: null,
};

vi.mock("../stores/analysisScope", async (actual) => ({
  ...(await actual<object>()),
  useAnalysisScope: () => shown.scope,
}));
vi.mock("../components/analysis/useAnalysisResource", async (actual) => ({
  ...(await actual<object>()),
  useAnalysisResource: () => ({ ...shown, refreshing: false, reload: () => {} }),
}));

beforeEach(() => {
  shown.scope = demoScope;
  shown.loading = false;
  shown.error = null;
});

const kpis = (root: HTMLElement) =>
  Object.fromEntries(
    Array.from(root.querySelectorAll<HTMLElement>("[data-kpi]"), (k) => [
      k.dataset.kpi,
      [
        k.querySelector(".kv-kpi__value")?.textContent,
        k.querySelector(".kv-kpi__unit")?.textContent ?? null,
      ],
    ]),
  );

const lifecycle = {
  available: true,
  n_trades: 260,
  lifecycle_stage: "dying",
  stage_reason: "近期夏普为负，且低于历史均值超过 2 个标准差",
  stage_reason_code: { code: "lifecycle.stage.dying", params: {} },
  current_metrics: {
    n_recent: 90,
    pf_recent: 0.741,
    sharpe_recent: -0.1225,
    win_rate_recent: 0.4556,
  },
  historical_metrics: { z_score_sharpe: null },
  alerts: [
    { level: "high", msg: "<img src=x onerror=alert(1)>" },
    { level: "medium", msg: "近期胜率比全部历史低 10 个百分点以上" },
  ],
  rolling: {
    dates: ["2024-01-01", "2024-02-01", "2024-03-01"],
    sharpe: { "30": [null, 0.3, -0.2], "90": [null, null, null], "180": [null, 0.25, null] },
    win_rate: { "30": [null, 0.6, 0.45], "90": [null, null, 0.5], "180": [null, null, null] },
    cumulative_pnl: [10, 1823.4, 1500],
  },
};

const attribution = {
  available: true,
  net_profit: 1823,
  factors: { timing_usd: 120.4, selection_usd: -80, sizing_usd: -646.79, execution_usd: -13 },
  factor_pct: { timing_pct: 6.6, selection_pct: null, sizing_pct: -35.48, execution_pct: 1500 },
  narrative: "净利润 **+1823.00**",
  narrative_code: {
    code: "attribution.narrative",
    params: { base: 2443.4, factor: "sizing", n: 260, net: 1823, value: -646.79 },
  },
  waterfall: [
    { key: "base", label: "基础优势", type: "start", value: 2443.4 },
    { key: "timing", label: "择时", type: "delta", value: 120.4 },
    { key: "selection", label: "品种", type: "delta", value: -80 },
    { key: "sizing", label: "仓位", type: "delta", value: -646.79 },
    { key: "execution", label: "成本", type: "delta", value: -13 },
    { key: "net", label: "净利润", type: "end", value: 1823 },
  ],
  decomposition: {
    by_session: [{ session: "asia", trades: 52, weight: 0.2, pnl: 300.6, pnl_per_trade: 5.78 }],
    by_symbol: [
      { symbol: "GBPUSD", trades: 52, weight_actual: 0.2, pnl: 900, pnl_per_trade: 17.31 },
    ],
    by_size_bucket: [{ size_bucket: "large", trades: 65, pnl: -20, pnl_per_trade: -0.31 }],
  },
};

const currency = {
  available: true,
  warnings: ["非货币对，未计入敞口：US30"],
  warning_codes: [{ code: "currency.not_pairs", params: { symbols: "US30" } }],
  currency_net_exposure: [
    { currency: "USD", direction: "short", abs_notional: 160000.4 },
    { currency: "JPY", direction: "long", abs_notional: 50000 },
  ],
  currency_long_short: [
    { currency: "USD", long_notional: 0, short_notional: 160000.4, net_notional: -160000.4 },
    { currency: "JPY", long_notional: 50000, short_notional: 0, net_notional: 50000 },
  ],
  correlation_clusters: [
    { symbols: ["EURUSD", "GBPUSD"], size: 2, is_redundant: true },
    { symbols: ["USDJPY"], size: 1, is_redundant: false },
  ],
};

describe("the lifecycle page", () => {
  it("shows the stage, the recent figures and the curves of the result", async () => {
    shown.data = readLifecycleResult(lifecycle);
    const { container, unmount } = await mount(<LifecyclePage />);
    const stage = container.querySelector('[data-testid="lifecycle-stage"]')!;
    expect(stage.getAttribute("data-tone")).toBe("bad");
    expect(stage.querySelector("[data-tone]")!.textContent).toBe("消亡");
    expect(container.querySelector('[data-testid="lifecycle-stage-name"]')!.textContent).toBe(
      "消亡期",
    );
    expect(container.querySelector('[data-testid="lifecycle-stage-reason"]')!.textContent).toBe(
      "近期夏普为负，且低于历史均值超过 2 个标准差",
    );
    expect(kpis(container)).toEqual({
      sharpe: ["-0.12", null],
      winrate: ["45.6%", null],
      pf: ["0.74", null],
      z: ["—", null],
    });
    // An engine text is text: nothing of it becomes markup.
    const alerts = container.querySelectorAll('[data-testid="lifecycle-alerts"] > div');
    expect(Array.from(alerts, (a) => a.getAttribute("data-level"))).toEqual(["high", "other"]);
    expect(alerts[0].textContent).toBe("<img src=x onerror=alert(1)>");
    expect(container.querySelector("img")).toBeNull();
    const legend = (id: string) =>
      Array.from(
        container.querySelectorAll(`[data-testid="${id}"] [data-latest]`),
        (e) => e.textContent,
      );
    expect(legend("lifecycle-sharpe")).toEqual(["-0.20", "—", "0.25"]);
    expect(legend("lifecycle-winrate")).toEqual(["45%", "50%", "—"]);
    // Each date beside the curve's value on it, not the curve's low and high.
    const end = (id: string) =>
      container.querySelector(`[data-testid="lifecycle-curve-${id}"]`)!.textContent;
    expect([end("first"), end("last")]).toEqual(["2024-01-01: $10", "2024-03-01: $1,500"]);
    await unmount();
  });

  it("labels the value axis of each chart in its own unit", async () => {
    shown.data = readLifecycleResult(lifecycle);
    const { container, unmount } = await mount(<LifecyclePage />);
    const ticks = (id: string) =>
      Array.from(
        container.querySelectorAll(`[data-testid="${id}"] [data-axis="value"] [data-tick]`),
        (t) => t.textContent,
      );
    // Sharpe from -0.2 to 0.3, win rate from 45 % to 60 %, the cumulative result in money.
    expect(ticks("lifecycle-sharpe-axis")).toEqual(["-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"]);
    expect(ticks("lifecycle-winrate-axis")).toEqual(["45%", "50%", "55%", "60%"]);
    expect(ticks("lifecycle-curve-axis")).toEqual(["$500", "$1,000", "$1,500"]);
    await unmount();
  });

  it.each<[string, Partial<typeof shown>, string]>([
    ["no scope", { scope: { ...demoScope, hasScope: false } }, "请选择账户或分析项目"],
    [
      "too few trades",
      { data: readLifecycleResult({ available: false }) },
      "样本不足（至少需要 30 笔）",
    ],
    [
      "a failed load",
      { data: null, error: "[RPC.TIMEOUT] 请求超时: 30000ms" },
      "加载失败[RPC.TIMEOUT] 请求超时: 30000ms",
    ],
  ])("shows %s as its state", async (_, state, text) => {
    Object.assign(shown, { data: readLifecycleResult(lifecycle) }, state);
    const { container, unmount } = await mount(<LifecyclePage />);
    expect(container.textContent).toBe(text);
    await unmount();
  });
});

describe("the attribution page", () => {
  it("shows the factors, the summary in bold pieces, the waterfall and the tables", async () => {
    shown.data = readAttributionResult(attribution);
    const { container, unmount } = await mount(<AttributionPage />);
    expect(kpis(container)).toEqual({
      net: ["+$1,823", null],
      timing: ["+$120", "6.6%"],
      selection: ["-$80", null],
      sizing: ["-$647", "-35.5%"],
      execution: ["-$13", ">+999%"],
    });
    const narrative = container.querySelector('[data-testid="attribution-narrative"]')!;
    expect(narrative.textContent).toBe(
      "260 笔交易净利润 +$1,823；最大的因子是仓位（-$647），基础优势为 +$2,443。",
    );
    expect(Array.from(narrative.querySelectorAll("strong"), (s) => s.textContent)).toEqual([
      "+$1,823",
      "仓位",
    ]);
    const rows = container.querySelectorAll('[data-testid="attribution-waterfall"] [data-type]');
    expect(
      Array.from(rows, (r) => [
        r.firstElementChild!.textContent,
        r.querySelector("[data-value]")!.textContent,
      ]),
    ).toEqual([
      ["基础优势", "2,443"],
      ["择时", "+120"],
      ["品种", "-80"],
      ["仓位", "-647"],
      ["成本", "-13"],
      ["净利润", "1,823"],
    ]);
    const cells = (id: string) =>
      Array.from(
        container.querySelectorAll(`[data-testid="${id}"] tbody td`),
        (td) => td.textContent,
      );
    expect(cells("attribution-sessions")).toEqual(["亚洲", "52", "20.0%", "+$301", "+$6"]);
    expect(cells("attribution-symbols")).toEqual(["GBPUSD", "52", "20.0%", "+$900", "+$17"]);
    expect(cells("attribution-buckets")).toEqual(["大仓", "65", "—", "-$20", "$0"]);
    await unmount();
  });
});

describe("the currency exposure page", () => {
  it("shows the counts, the bars, the long/short table and the clusters", async () => {
    shown.data = readCurrencyResult(currency);
    const { container, unmount } = await mount(<CurrencyExposurePage />);
    expect(kpis(container)).toEqual({
      currencies: ["2", null],
      dominant: ["USD", null],
      clusters: ["2", null],
      redundant: ["1", null],
    });
    expect(container.querySelector('[data-kpi="dominant"] .kv-kpi__hint')!.textContent).toBe(
      "净空 $160,000",
    );
    expect(container.querySelector('[data-testid="currency-warnings"]')!.textContent).toBe(
      "非货币对，未计入敞口：US30",
    );
    const bars = container.querySelectorAll<HTMLElement>(
      '[data-testid="currency-net"] [data-currency]',
    );
    expect(Array.from(bars, (b) => b.querySelector("[data-value]")!.textContent)).toEqual([
      "-160,000",
      "+50,000",
    ]);
    const widths = Array.from(bars, (b) =>
      Array.from(b.querySelectorAll<HTMLElement>("[style]"), (e) => e.style.width).filter(Boolean),
    );
    expect(widths).toEqual([["100%"], ["31.249921875195312%"]]);
    const ls = Array.from(
      container.querySelectorAll('[data-testid="currency-long-short"] tbody tr'),
      (tr) => Array.from(tr.querySelectorAll("td"), (td) => td.textContent),
    );
    expect(ls).toEqual([
      ["USD", "0", "160,000", "-160,000", "净空"],
      ["JPY", "50,000", "0", "+50,000", "净多"],
    ]);
    const clusters = container.querySelectorAll('[data-testid="currency-clusters"] > div');
    expect(Array.from(clusters, (c) => c.getAttribute("data-redundant"))).toEqual([
      "true",
      "false",
    ]);
    expect(clusters[0].textContent).toBe("簇 1 · 2⚠ 高度相关EURUSDGBPUSD");
    await unmount();
  });
});

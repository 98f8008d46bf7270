import { beforeAll, describe, expect, it } from "vitest";
import { initTranslations } from "../../i18n";
import { reviewCards, runDateRange, shortList, versionLabel } from "./review";

beforeAll(() => initTranslations());

describe("version label", () => {
  it.each<[Record<string, unknown>, string]>([
    [{ version: "v2.10" }, "v2.10"],
    [{ version: "2.10" }, "v2.10"],
    [{ version: "2.10 beta" }, ""],
    [{ version: "1.2.3.4" }, "v1.2.3.4"],
    [{ version: "1.2.3.4.5" }, ""],
    [{ version: "3" }, ""],
    [{ versionDetails: [{ version: "V4.1" }] }, "v4.1"],
    [{ changelog: [{ version: "5.0" }] }, "v5.0"],
    [{}, "v1.0.0"],
  ])("%j → %j", (ea, label) => expect(versionLabel(ea)).toBe(label));
});

const runs = [
  {
    symbol: "EURUSD",
    timeframe: "H1",
    dateFrom: "2023-03-01T00:00:00",
    dateTo: "2023-12-31",
    metrics: { maxDrawdownPct: -12.5 },
  },
  {
    symbol: "XAUUSD",
    timeframe: "M15",
    dateFrom: "2022-01-05",
    dateTo: "not a date",
    metrics: { max_drawdown_pct: 30 },
  },
];

describe("review cards", () => {
  const cards = (ea: Record<string, unknown>, r = runs, strategy = "趋势") =>
    reviewCards(ea, r, strategy);

  it.each<[string, Record<string, unknown>, string, string]>([
    // Value and summary of the first card for each reading of the review.
    [
      "a plain public review",
      { riskLevel: "low", contentStatus: "publish" },
      "综合表现测评",
      "重点看收益质量、稳定性和风险边界。",
    ],
    [
      "a plain draft",
      { riskLevel: "low", contentStatus: "pending" },
      "草稿测评",
      "重点看收益质量、稳定性和风险边界。",
    ],
    [
      "unpublished counts as a draft",
      { riskLevel: "low", published: false },
      "草稿测评",
      "重点看收益质量、稳定性和风险边界。",
    ],
    [
      "a high risk level",
      { riskLevel: "high" },
      "主要看风险，不做推荐",
      "只呈现风险暴露，不作为购买建议。",
    ],
    [
      "a Grid tag at level low",
      { riskLevel: "low", tags: ["Grid"] },
      "主要看风险，不做推荐",
      "只呈现风险暴露，不作为购买建议。",
    ],
    [
      "a risk word in the verdict of a draft",
      { riskLevel: "low", contentStatus: "draft", verdict: "回撤偏大" },
      "草稿：先看风险",
      "只呈现风险暴露，不作为购买建议。",
    ],
    [
      "a martingale strategy",
      { strategyType: "Martingale" },
      "主要看风险，不做推荐",
      "只呈现风险暴露，不作为购买建议。",
    ],
    [
      "a cached EA",
      { riskLevel: "low", contentStatus: "cached" },
      "本机测评样本",
      "重点看收益质量、稳定性和风险边界。",
    ],
    [
      "its own position, in plain words",
      { riskLevel: "low", reviewPosition: "风险揭示型测评（样本边界）" },
      "主要看风险，不做推荐（测试范围）",
      "重点看收益质量、稳定性和风险边界。",
    ],
  ])("%s", (_, ea, value, summary) => {
    const [first] = cards(ea);
    expect(first.title).toBe("这份测评怎么看");
    expect(first.value).toBe(value);
    expect(first.summary).toBe(summary);
  });

  it("gives each card at most three non-empty facts", () => {
    const [first, second] = cards({ riskLevel: "low", contentStatus: "publish" }, runs, "");
    expect(first.facts).toEqual(["收益稳定性", "公开测评"]);
    expect(cards({ riskLevel: "extreme", contentStatus: "draft" })[0].facts).toEqual([
      "趋势",
      "回撤 / 爆仓风险",
      "草稿观察",
    ]);
    expect(second.facts).toHaveLength(3);
  });

  it("reads the scope card from the EA and its runs", () => {
    const [, second] = cards({
      riskLevel: "medium",
      symbols: ["EURUSD", "GBPUSD", "USDJPY"],
      timeframes: ["H1"],
    });
    expect(second.title).toBe("测试范围和风险");
    expect(second.value).toBe("2 组回测样本");
    // Four distinct symbols: three shown and the count.
    expect(second.summary).toBe("EURUSD / GBPUSD / USDJPY 等 4 项 · H1 / M15");
    // The largest drawdown among the runs, the risk level, the valid dates' range.
    expect(second.facts).toEqual(["最大回撤约 30.00%", "中风险", "2022-01-05 至 2023-12-31"]);
  });

  it("takes the best metrics' drawdown, the scope's first line and coverage notes", () => {
    const ea = {
      bestMetrics: { maxDrawdownPct: -8 },
      reviewScope: "多参数回测矩阵\n第二行",
      coverageNotes: "一\n二\n回撤或爆仓的边界",
    };
    const [, second] = cards(ea, []);
    expect(second.value).toBe("多组参数回测");
    expect(second.summary).toBe("未标注品种 · 未标注周期");
    expect(second.facts).toEqual(["最大回撤约 8.00%", "未评级", "严重回撤或爆仓的边界"]);
    const [, bare] = cards({ riskLevel: "low", runCount: 4 }, []);
    expect(bare.value).toBe("4 组回测样本");
    expect(bare.facts).toEqual(["待补充回撤样本", "低风险", "区间：等待后台补充"]);
    // Coverage notes without a third line leave the period out.
    expect(cards({ coverageNotes: ["only one"] }, [])[1].facts).toHaveLength(2);
  });

  it("writes lists and ranges as the cards show them", () => {
    expect(shortList([], "无")).toBe("无");
    expect(shortList(["a", "b", "c"], "无")).toBe("a / b / c");
    expect(runDateRange([{ dateFrom: "x", dateTo: "y" }])).toBe("");
    expect(runDateRange([])).toBe("");
  });
});

import { beforeAll, describe, expect, it } from "vitest";
import { initTranslations } from "../../i18n";
import { DEFAULT_FILTERS } from "./eaModel";
import { offlineItems, offlineItemsFor, offlineRun } from "./offline";

beforeAll(() => initTranslations());

const row = (run_id: string, ea_id: string, extra: Record<string, unknown> = {}) => ({
  run_id,
  ea_id,
  ...extra,
});

describe("offline EA items from cached runs", () => {
  it("regroups cached runs into EA items with their defaults", () => {
    const items = offlineItems([
      row("r1", "ea", { ea_name: "Alpha", symbol: "EURUSD", cached_at: "2026-01-01" }),
      row("r2", "ea", { symbol: "XAUUSD", meta: { run: { platform: "mt5" } } }),
      row("r3", ""),
    ]);
    expect(items).toHaveLength(2);
    expect(items[0]).toMatchObject({
      id: "ea",
      name: "Alpha",
      vendor: "本机样本",
      strategyType: "未分类",
      riskLevel: "medium",
      platforms: ["MT4", "MT5"],
      version: "1.0.0",
      publishDate: "2026-01-01",
      runCount: 2,
      contentStatus: "cached",
      published: false,
      excerpt: "本机已保存",
      verdict: "线上测评库暂不可用，当前显示本机已保存的测评样本。",
    });
    expect(items[0].symbols).toEqual(["EURUSD", "XAUUSD"]);
    expect(items[0].versionDetails).toEqual([
      {
        version: "1.0.0",
        title: "当前测评版本",
        items: ["已保存本机测评数据，可继续打开分析", "线上测评库暂不可用时仍保留版本与回测信息"],
      },
    ]);
    expect(items[1]).toMatchObject({ id: "r3", name: "本机测评样本" });
  });

  it("takes the dataset EA's fields and cuts each version entry to five items", () => {
    const [item] = offlineItems([
      row("r1", "ea", {
        meta: {
          dataset_meta: {
            ea: {
              nameZh: "网格王",
              vendor: "Vesko",
              tags: ["Grid"],
              starRating: 4,
              videoUrl: "https://youtu.be/x",
              changelog: [{ version: "2.0", items: [1, 2, 3, 4, 5, 6, 7] }],
            },
          },
          metrics: { netProfit: 5 },
        },
      }),
    ]);
    expect(item).toMatchObject({
      name: "网格王",
      vendor: "Vesko",
      tags: ["Grid"],
      starRating: 4,
      videoUrl: "https://youtu.be/x",
      bestMetrics: { netProfit: 5 },
    });
    expect((item.versionDetails as { items: unknown[] }[])[0].items).toHaveLength(5);
  });

  it("rebuilds a run from the remote run, then the dataset run, then the row", () => {
    const run = offlineRun(
      row("r1", "ea", {
        title: "row title",
        symbol: "EURUSD",
        backtest_from: "2024-01-01",
        backtest_to: "2024-06-30",
        cached_at: "2026-02-02",
        dataset_sha256: "ab",
        meta: {
          run: { initial_balance: 5000, video_url: "https://youtu.be/r" },
          dataset_run: {},
          dataset_meta: { run: { title: "dataset title", metrics: { tradeCount: 3 } } },
        },
      }),
    );
    expect(run).toMatchObject({
      id: "r1",
      eaId: "ea",
      title: "dataset title",
      symbol: "EURUSD",
      platform: "MT4",
      dateFrom: "2024-01-01",
      dateTo: "2024-06-30",
      publishDate: "2026-02-02",
      initialBalance: 5000,
      videoUrl: "https://youtu.be/r",
      contentStatus: "cached",
      datasetSha256: "ab",
      metrics: { tradeCount: 3 },
    });
    expect(offlineRun(row("r2", "ea")).title).toBe("本地回测");
  });

  it("filters and sorts offline items like the online list", () => {
    const rows = [
      row("a1", "a", {
        symbol: "EURUSD",
        meta: {
          dataset_meta: {
            ea: { name: "Alpha", strategyType: "趋势", starRating: 3, publishDate: "2026-03-01" },
          },
        },
      }),
      row("b1", "b", {
        symbol: "XAUUSD",
        meta: {
          dataset_meta: {
            ea: { name: "Beta", tags: ["网格"], starRating: 5, publishDate: "2025-01-01" },
          },
        },
      }),
      row("b2", "b", { symbol: "XAUUSD", timeframe: "M5" }),
    ];
    const ids = (patch: Partial<typeof DEFAULT_FILTERS>) =>
      offlineItemsFor(rows, { ...DEFAULT_FILTERS, ...patch }).map((i) => i.id);
    expect(ids({})).toEqual(["b", "a"]);
    expect(ids({ sort: "latest" })).toEqual(["a", "b"]);
    expect(ids({ sort: "runs" })).toEqual(["b", "a"]);
    expect(ids({ category: "网格" })).toEqual(["b"]);
    expect(ids({ category: "趋势" })).toEqual(["a"]);
    expect(ids({ symbol: "EURUSD" })).toEqual(["a"]);
    expect(ids({ timeframe: "M5" })).toEqual(["b"]);
    expect(ids({ query: " xauusd " })).toEqual(["b"]);
    expect(ids({ query: "alpha", riskLevel: "high" })).toEqual([]);
  });
});

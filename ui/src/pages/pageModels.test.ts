// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { setDefaultCurrency } from "../lib/format";
import { compactMoney, monthlySymbol, posterSubject } from "./performance/performanceFigures";
import {
  classify,
  isBacktestRecord,
  metaFigures,
  recordFileName,
  sourceLabel,
} from "./accounts/accountModel";
import {
  duplicateAccountId,
  formatLabel,
  importErrorText,
  mappingProblems,
} from "./import/importLabels";
import { dashboardCards, drawdownStripItems } from "./dashboard/cards";
import {
  clearDashboardSnapshot,
  readDashboardSnapshot,
  writeDashboardSnapshot,
  dataKey,
} from "./dashboard/snapshots";

describe("performance page figures", () => {
  it.each<[number, string]>([
    [1234567, "+$1.2M"],
    [12345, "+$12K"],
    [-999, "-$999"],
    [0, "$0"],
  ])("compact money %d", (v, text) => expect(compactMoney(v)).toBe(text));
  it.each<[string, number, string, string]>([
    ["JPY", -27_000, "-¥27K", "¥"],
    ["EUR", 1_234_567, "+€1.2M", "€"],
    ["CHF", 500, "+CHF 500", "CHF"],
  ])("compact money and the monthly heading in %s", (code, v, text, sign) => {
    setDefaultCurrency(code);
    try {
      expect(compactMoney(v)).toBe(text);
      expect(monthlySymbol()).toBe(sign);
    } finally {
      setDefaultCurrency("USD");
    }
  });
  it("cleans the poster subject", () => {
    expect(posterSubject("A/B: test")).toBe("A_B__test");
    expect(posterSubject("  ")).toBe("账户");
  });
});

describe("accounts page model", () => {
  it.each<[Record<string, unknown>, boolean]>([
    [{ result_summary: { report_type: "MT5_Strategy_Tester" } }, true],
    [{ result_summary: { report_label: "回测报告" } }, true],
    [{ source_type: "sample" }, true],
    [{ source_type: "mt4_html", file_path: "kovra://sample/x" }, true],
    [{ source_type: "mt4_html", file_path: "/tmp/x.htm" }, false],
  ])("backtest record %j", (r, v) => expect(isBacktestRecord(r)).toBe(v));

  it("moves a tester account to the backtest tab once its imports are known", () => {
    const accounts = [
      { id: "a", name: "A" },
      { id: "b", name: "B" },
      { id: "ea-library-1", name: "E" },
    ];
    const none = classify(accounts, []);
    expect(none.trading.map((a) => a.id)).toEqual(["a", "b"]);
    const withImports = classify(accounts, [
      {
        account_id: "b",
        source_type: "mt5_strategy_tester_html",
        result_summary: { report_type: "strategy_tester" },
      },
    ]);
    expect(withImports.backtests.map((a) => a.id)).toEqual(["b"]);
  });

  it.each<[string, string]>([
    ["", "未知文件"],
    ["kovra://ea-library/run-1", "EA 测评样本 run-1"],
    ["kovra://sample/x.htm", "内置示例数据"],
    ["C:\\reports\\a.htm", "a.htm"],
    ["/home/u/.local/share/kovra/ws/uploads/7f3a91/Statement 2024.htm", "Statement 2024.htm"],
  ])("file name %j", (p, name) => expect(recordFileName(p)).toBe(name));

  it("labels sources", () => {
    expect(sourceLabel("mt5_strategy_tester_xlsx")).toBe("MT5 回测 Excel");
    expect(sourceLabel("custom")).toBe("custom");
    expect(sourceLabel("")).toBe("未知来源");
  });

  it("reads sample figures from run metadata", () => {
    expect(
      metaFigures({
        meta: { run: { metrics: { tradeCount: "12", netProfit: "$1,234.5", winRate: "55%" } } },
      }),
    ).toMatchObject({ trade_count: 12, net_profit: 1234.5, win_rate: 55 });
    expect(
      metaFigures({ meta: { run: { metrics: { trade_count: 0, net_profit: 0 } } } }),
    ).toBeNull();
  });
});

describe("import page", () => {
  it("recognises duplicates and their account", () => {
    const err = { code: "IMPORT.DUPLICATE_FILE", detail: { detail: { account_id: "acc" } } };
    expect(importErrorText(err)).toBe("这份报告已经导入过，可直接查看已有分析。");
    expect(duplicateAccountId(err)).toBe("acc");
    expect(importErrorText(undefined)).toBe("未知错误");
  });
  it("labels formats", () => {
    expect(formatLabel("mt4_html")).toBe("MT4 网页报告");
    expect(formatLabel("")).toBe("未知格式");
  });
  it("refuses mappings that miss or share required columns", () => {
    expect(
      mappingProblems(["symbol", "profit"], { symbol: "Sym", profit: " sym " }).duplicates,
    ).toBe(true);
    expect(mappingProblems(["symbol", "profit"], { symbol: "Sym", profit: "  " }).missing).toEqual([
      "profit",
    ]);
    expect(mappingProblems(["symbol", "profit"], { symbol: "Sym", profit: 3 })).toEqual({
      missing: [],
      duplicates: false,
    });
  });
});

describe("dashboard", () => {
  it("shows ten placeholder cards without metrics and eleven with an MT5 Sharpe", () => {
    expect(dashboardCards(null).map((c) => c.value)).toEqual(Array(10).fill("--"));
    const cards = dashboardCards({
      net_profit: -5,
      profit_factor: 0,
      sharpe_views: { mt5_report: { applicable: true, available: false } },
    });
    expect(cards).toHaveLength(11);
    expect(cards[4]).toMatchObject({ key: "mt5_report_sharpe", value: "报告未提供" });
    expect(cards[2].value).toBe("N/A");
    expect(cards[0].tone).toBe("negative");
  });
  it("fills the standardized drawdown item from the plain figures", () => {
    const items = drawdownStripItems({ max_drawdown_pct: 12.5 });
    expect(items.map((i) => [i.key, i.available, i.pct])).toEqual([
      ["report_original", false, 0],
      ["standardized", true, 12.5],
      ["account_path", false, 0],
    ]);
  });
  it("stores snapshots per scope and falls back to an account of a project", () => {
    localStorage.clear();
    const data = {
      metrics: { net_profit: 1 },
      monthly: null,
      recentTrades: [],
      partialError: null,
    };
    writeDashboardSnapshot({
      scopeKey: "account:7",
      scopeKind: "account",
      scopeId: "7",
      scopeLabel: "A",
      data,
    });
    expect(localStorage.getItem(dataKey("account:7"))).not.toBeNull();
    expect(dataKey("account:7")).toBe("kovra.dashboardSnapshot.data.v1:account%3A7");
    expect(readDashboardSnapshot(["project:p", "account:7"])?.data.metrics).toEqual({
      net_profit: 1,
    });
    localStorage.setItem(
      dataKey("account:8"),
      JSON.stringify({ storedAt: Date.now() - 8 * 86_400_000, data }),
    );
    expect(readDashboardSnapshot(["account:8"])).toBeNull();
    clearDashboardSnapshot("account:7");
    expect(readDashboardSnapshot(["account:7"])).toBeNull();
  });
});

import { describe, expect, it } from "vitest";
import { decodeAnomalies } from "../../api/decode/workspace";
import { t } from "../../i18n";
import {
  anomalyQualityItem,
  anomalyRow,
  anomalyTotal,
  anomalyValue,
  DIMENSIONS,
  limitOf,
} from "./anomalyModel";

describe("anomaly value column", () => {
  it.each([
    [{ z_score: 3.456, field_value: 900 }, "Z=3.46"],
    [{ ratio_to_avg: 6.24 }, "6.2x"],
    [{ duration_h: 50 }, "50.0h"],
    [{ field_value: -123.456 }, "-123.46"],
    [{}, "—"],
  ])("%j → %s", (item, text) => expect(anomalyValue(item)).toBe(text));
});

describe("anomaly rows", () => {
  it("reads the flagged trade's symbol, lots, result and closing minute", () => {
    const row = anomalyRow({
      trade_id: 42,
      z_score: -3.2,
      trade: {
        symbol: "XAUUSD",
        lots: 0.5,
        profit_net: -812.4,
        close_time_utc: "2024-03-01T14:05:09Z",
      },
    });
    expect(row).toEqual({
      tradeId: "#42",
      symbol: "XAUUSD",
      lots: "0.50",
      profit: -812.4,
      value: "Z=-3.20",
      closeTime: "2024-03-01 14:05",
    });
  });

  it("shows a dash, not zero, for lots and result the trade does not carry", () => {
    const row = anomalyRow({ trade_id: 1, trade: {} });
    expect([row.lots, row.profit, row.value]).toEqual(["—", null, "—"]);
  });
});

describe("anomaly report", () => {
  it("counts nothing in an available report without anomalies", () => {
    const r = decodeAnomalies({
      available: true,
      iqr_profit: { count: 0, total: 30, outliers: [] },
      zscore_profit: { count: 0, total: 30, outliers: [] },
      size_jumps: { count: 0, total: 30, jumps: [] },
      duration_jumps: { count: 0, total: 30, jumps: [] },
    });
    expect(anomalyTotal(r)).toBe(0);
    expect(anomalyQualityItem(0, t)).toEqual({
      label: "统计异常",
      level: "ok",
      detail: "当前阈值下未发现明显异常交易。",
    });
    for (const d of DIMENSIONS) expect(r.sections[d.key].items).toEqual([]);
  });

  it("sums the counts of the four sections, a missing one counting 0", () => {
    const r = decodeAnomalies({
      available: true,
      iqr_profit: { count: 3, outliers: [{}, {}, {}] },
      size_jumps: { count: 2, jumps: [{}, {}] },
    });
    expect(anomalyTotal(r)).toBe(5);
    expect(r.sections.size_jumps.items).toHaveLength(2);
    expect(anomalyQualityItem(5, t).level).toBe("estimated");
  });

  it("gives the limit line only when the section counts more than it lists", () => {
    const items = Array.from({ length: 50 }, () => ({}));
    const r = decodeAnomalies({ iqr_profit: { count: 120, total: 900, outliers: items } });
    expect(limitOf(r.sections.iqr_profit)).toEqual({ shown: 50, count: 120, total: 900 });
    expect(limitOf({ count: 2, total: 9, items: [{}, {}] })).toBeNull();
  });

  it("keeps the tab order and their texts", () => {
    expect(DIMENSIONS.map((d) => t(d.labelKey))).toEqual([
      "四分位异常（IQR）",
      "极端偏离（Z-Score）",
      "金额突变",
      "时长突变",
    ]);
  });
});

import { describe, expect, it } from "vitest";
import {
  chooseReturnView,
  dateLocale,
  FALLING,
  posterFileName,
  posterTiles,
  RISING,
  sparklineGeometry,
  sparklineValues,
  totalReturnPct,
  websiteHost,
} from "./posterModel";

const t = (key: string, params?: Record<string, unknown>) =>
  params ? `${key}${JSON.stringify(params)}` : key;

describe("return view", () => {
  it("takes an available preferred view, else the first available one", () => {
    const m = {
      return_views: {
        preferred: "report_initial",
        report_initial: { available: false, return_pct: 1 },
        cashflow_adjusted: { available: true, return_pct: 2 },
      },
    };
    expect(chooseReturnView(m)).toMatchObject({
      key: "cashflow_adjusted",
      labelKey: "components.share_poster.return_cashflow",
    });
    expect(totalReturnPct(m, chooseReturnView(m))).toBe(2);
    const pref = {
      return_views: { ...m.return_views, report_initial: { available: true, return_pct: 1 } },
    };
    expect(chooseReturnView(pref).key).toBe("report_initial");
    expect(chooseReturnView({}).labelKey).toBe("components.share_poster.return_standardized");
  });

  it.each([
    [{ initial_balance: 10000, final_balance: 12500 }, 25],
    [{ initial_balance: 0, final_balance: 12500 }, 0],
    [{ initial_balance: -1000, final_balance: -500 }, 50],
    [{}, 0],
  ])("total return of %j is %d", (m, want) =>
    expect(totalReturnPct(m, chooseReturnView(m))).toBe(want),
  );
});

describe("sparkline", () => {
  it("falls back to the initial and final balances of a short curve", () => {
    const m = {
      equity_curve: [{ time: "2024-01-01T00:00:00Z", equity: 10000 }],
      initial_balance: 10000,
      final_balance: 9000,
    };
    const values = sparklineValues(m);
    expect(values).toEqual([10000, 9000]);
    const geo = sparklineGeometry(values)!;
    expect(geo.color).toBe(FALLING);
    expect(geo.line).toBe("M0.00,18.00 L380.00,120.00");
    expect(geo.area).toBe("M0.00,18.00 L380.00,120.00 L380.00,138 L0.00,138 Z");
  });

  it("draws finite curve values and a flat line in the middle band", () => {
    const m = {
      equity_curves: {
        account_path: {
          available: true,
          points: [{ equity: 1 }, { equity: Number.NaN }, { equity: 3 }, { equity: 2 }],
        },
      },
      equity_curve: [{ equity: 100 }, { equity: 200 }],
    };
    expect(sparklineValues(m)).toEqual([1, 3, 2]);
    const geo = sparklineGeometry([5, 5, 5])!;
    expect(geo.color).toBe(RISING);
    expect(geo.line).toBe("M0.00,120.00 L190.00,120.00 L380.00,120.00");
    expect(sparklineGeometry([1])).toBeNull();
    expect(sparklineValues({ initial_balance: 1 })).toEqual([]);
  });
});

describe("tiles and texts", () => {
  it("formats the headline figures", () => {
    const { large, small } = posterTiles(
      {
        net_profit: -250,
        profit_factor: 0,
        trade_count: 12,
        win_rate: 41.666,
        expectancy: 5,
        max_drawdown_pct: 12.5,
        max_drawdown_abs: 500,
        initial_balance: 10000,
        final_balance: 9750,
      },
      t,
    );
    expect(large[0]).toMatchObject({ value: "-$250.00", tone: "bad" });
    expect(large[0].detail).toBe(
      'components.share_poster.total_return_basis{"basis":"components.share_poster.return_standardized","value":"-2.50%"}',
    );
    expect(large[1]).toMatchObject({ value: "12.50%", tone: "bad" });
    expect(large[1].detail).toBe('components.share_poster.recovery_factor{"value":"-0.50"}');
    // Sharpe and Sortino the record does not give are a dash, never a measured-looking 0.00.
    expect(small.map((s) => s.value)).toEqual(["41.67%", "N/A", "12", "$5.00", "—", "—"]);
    expect(small[3].color).toBe("#088653");
  });

  it("names the file by the UTC date and picks the date locale", () => {
    expect(posterFileName("成绩单", new Date("2024-05-01T23:30:00Z"))).toBe(
      "成绩单_2024-05-01.png",
    );
    expect(dateLocale("en-GB")).toBe("en-US");
    expect(dateLocale("zh-TW")).toBe("zh-CN");
    expect(websiteHost("https://kovra.app/")).toBe("kovra.app");
  });
});

import { describe, expect, it } from "vitest";
import { setDefaultCurrency } from "../../lib/format";
import {
  costKpis,
  impactTiles,
  isEmptyResult,
  qualityItems,
  ratioView,
  spreadMissing,
  symbolRows,
} from "./costModel";

const tr = (key: string, p?: Record<string, unknown>) => `${key}${p ? JSON.stringify(p) : ""}`;
setDefaultCurrency("USD");

describe("data quality", () => {
  it.each<[Record<string, unknown>, string, string]>([
    [{ commission_cost: 0, swap_cost: 0, swap_income: 0 }, "estimated", "missing"],
    [{ commission_cost: 3.5, swap_cost: 0, swap_income: 0 }, "ok", "missing"],
    [{ swap_income: 1, spread_available: true }, "ok", "ok"],
    [{}, "estimated", "missing"],
  ])("totals %j: commission %s, spread %s", (totals, commission, spread) => {
    const [a, b] = qualityItems({ totals }, tr);
    expect([a.level, b.level]).toEqual([commission, spread]);
  });
});

describe("cards", () => {
  const base = {
    total_cost: 120,
    commission_cost: 100,
    swap_cost: 20,
    swap_income: 0,
    rebates: 0,
    gross_profit: 1000,
    gross_loss: -400,
  };
  const ratios = { cost_to_gross_profit: 0.12, commission_share: 0.8333, swap_share: null };
  it("shows shares of cost without rebate or positive swap", () => {
    const kpis = costKpis({ totals: base, ratios }, tr);
    expect(kpis.map((k) => [k.id, k.value, k.hint, k.variant])).toEqual([
      ["total_cost", "$120.00", 'cost_transparency.kpi_total_cost_hint{"pct":"12.0%"}', "warning"],
      ["commission", "$100.00", 'cost_transparency.kpi_commission_share{"pct":"83.3%"}', "default"],
      ["swap", "$20.00", 'cost_transparency.kpi_swap_share{"pct":"—"}', "default"],
      ["gross", "$1,000.00", 'cost_transparency.kpi_gross_loss{"value":"-$400.00"}', "positive"],
    ]);
  });
  it("shows the rebate and the positive swap when there are some", () => {
    const kpis = costKpis({ totals: { ...base, rebates: 12.5, swap_income: 3 }, ratios }, tr);
    expect(kpis[1].hint).toBe('cost_transparency.kpi_commission_rebate{"value":"$12.50"}');
    expect(kpis[2].hint).toBe('cost_transparency.kpi_swap_income{"value":"$3.00"}');
  });
  it("shows — for missing money, never 0", () =>
    expect(costKpis({}, tr).map((k) => k.value)).toEqual(["—", "—", "—", "—"]));
});

describe("impact", () => {
  it("draws the cost as erosion and the net by its sign", () => {
    const tiles = impactTiles(
      { totals: { profit_before_cost: 500, net_profit: -20, total_cost: 520 } },
      tr,
    );
    expect(tiles.map((x) => [x.id, x.value, x.tone])).toEqual([
      ["before", "$500.00", "success"],
      ["net", "-$20.00", "danger"],
      ["cost", "-$520.00", "danger"],
    ]);
  });
  // Each tile is coloured by the sign of the amount it shows: no cost is not red, a loss before
  // costs is not green.
  it.each<[Record<string, unknown>, string[]]>([
    [{ profit_before_cost: 0, net_profit: 0, total_cost: 0 }, ["muted", "muted", "muted"]],
    [{ profit_before_cost: -50, net_profit: -60, total_cost: 10 }, ["danger", "danger", "danger"]],
    [{ profit_before_cost: 100, net_profit: 90, total_cost: 10 }, ["success", "success", "danger"]],
  ])("colours the tiles of %j by sign", (totals, tones) => {
    expect(impactTiles({ totals }, tr).map((x) => x.tone)).toEqual(tones);
  });
  it.each<[unknown, string | null]>([
    [0.3, "high"],
    [0.2999, "normal"],
    [0.1, "normal"],
    [0.05, "low"],
    [0, null],
    [-0.2, null],
    [null, null],
  ])("ratio %j gives %s", (r, kind) =>
    expect(ratioView({ ratios: { cost_to_profit_before_cost: r } }, tr)?.kind ?? null).toBe(kind),
  );
  it("prints the ratio as per cent with one decimal", () =>
    expect(ratioView({ ratios: { cost_to_profit_before_cost: 0.05 } }, tr)?.text).toBe(
      'cost_transparency.ratio_low{"pct":"5.0"}',
    ));
});

describe("per symbol and the spread warning", () => {
  it("marks positive swap and the net by sign", () => {
    const rows = symbolRows({
      by_symbol: [
        { symbol: "EURUSD", swap_income: 4.2, profit_net: 10 },
        { symbol: "XAUUSD", swap_income: 0, profit_net: -1 },
      ],
    });
    expect(rows.map((r) => [r.symbol, r.swapIncome, r.swapIncomeTone, r.netTone])).toEqual([
      ["EURUSD", "+$4.20", "success", "success"],
      ["XAUUSD", "—", "muted", "danger"],
    ]);
  });
  it("is empty with no trades even when symbols are listed", () =>
    expect(isEmptyResult({ n_trades: 0, by_symbol: [{ symbol: "X" }] })).toBe(true));
  it.each<[unknown, boolean]>([
    [true, false],
    [false, true],
    [undefined, true],
  ])("spread_available %j warns: %s", (v, warn) =>
    expect(spreadMissing({ totals: { spread_available: v } })).toBe(warn),
  );
});

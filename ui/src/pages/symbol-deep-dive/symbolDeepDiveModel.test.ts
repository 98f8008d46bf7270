import { describe, expect, it } from "vitest";
import { setDefaultCurrency } from "../../lib/format";
import {
  durationText,
  durationTiles,
  insightsOf,
  nextSelection,
  pfVariant,
  profileKpis,
  sessionRows,
  sideRows,
  symbolEntries,
} from "./symbolDeepDiveModel";

const tr = (key: string, p?: Record<string, unknown>) => `${key}${p ? JSON.stringify(p) : ""}`;
setDefaultCurrency("USD");
const list = (...symbols: string[]) => symbols.map((symbol) => ({ symbol }));

describe("the selection", () => {
  it.each<[string, string[], string]>([
    ["", ["EURUSD", "XAUUSD"], "EURUSD"],
    ["XAUUSD", ["EURUSD", "XAUUSD"], "XAUUSD"],
    ["XAUUSD", ["GBPUSD", "EURUSD"], "GBPUSD"],
    ["XAUUSD", [], "XAUUSD"],
  ])("%j with the list %j becomes %j", (current, symbols, next) =>
    expect(nextSelection(current, list(...symbols))).toBe(next),
  );
});

describe("the list", () => {
  it("shows trades, whole-percent win rate and the net by its sign", () =>
    expect(
      symbolEntries(
        [
          { symbol: "EURUSD", trades: 12, win_rate: 0.5833, net_profit: 10.5 },
          { symbol: "XAUUSD", trades: 3, win_rate: 0, net_profit: -2 },
        ],
        tr,
      ),
    ).toEqual([
      {
        symbol: "EURUSD",
        hint: 'symbol_deep_dive.list_item_hint{"trades":12,"pct":"58"}',
        net: "$10.50",
        netTone: "success",
      },
      {
        symbol: "XAUUSD",
        hint: 'symbol_deep_dive.list_item_hint{"trades":3,"pct":"0"}',
        net: "-$2.00",
        netTone: "danger",
      },
    ]));
});

describe("the profile", () => {
  it.each<[unknown, string]>([
    [1.5, "positive"],
    [1.49, "default"],
    [1, "default"],
    [0.99, "negative"],
    [0, "default"],
    [null, "default"],
    [Number.POSITIVE_INFINITY, "default"],
  ])("profit factor %j is %s", (pf, v) => expect(pfVariant(pf)).toBe(v));
  it.each<[unknown, string]>([
    [59.4, "59 分钟"],
    [90, "1.5 小时"],
    [2880, "2.0 天"],
    [null, "—"],
  ])("%j minutes read %s", (m, text) => expect(durationText(m)).toBe(text));
  it("reads the key figures, with — where the engine has none", () => {
    const kpis = profileKpis(
      {
        n_trades: 7,
        kpi: {
          net_profit: -5,
          win_rate: 0.4286,
          profit_factor: null,
          expectancy: -0.71,
          sharpe: null,
        },
      },
      tr,
    );
    expect(kpis.map((k) => [k.id, k.value, k.variant ?? null])).toEqual([
      ["net", "-$5.00", "negative"],
      ["win_rate", "42.9%", null],
      ["pf", "—", "default"],
      ["expectancy", "-$0.71", null],
      ["sharpe", "—", null],
      ["max_dd", "—", "warning"],
    ]);
    expect(kpis[0].hint).toBe('symbol_deep_dive.kpi_net_hint{"n":7}');
  });
  it("counts a missing kpi block as zeros", () =>
    expect(profileKpis({}, tr).map((k) => k.value)).toEqual([
      "$0.00",
      "0.0%",
      "—",
      "$0.00",
      "—",
      "—",
    ]));
  it("shows only an exact buy as a buy", () =>
    expect(
      sideRows({ by_side: [{ side: "buy" }, { side: "BUY" }, { side: "sell" }] }, tr).map((r) => [
        r.label,
        r.buy,
      ]),
    ).toEqual([
      ["symbol_deep_dive.side_buy", true],
      ["symbol_deep_dive.side_sell", false],
      ["symbol_deep_dive.side_sell", false],
    ]));
  it("names a known session in the page's language and keeps an unknown one", () => {
    const rows = sessionRows({
      by_session: [
        { session: "london", trades: 2, win_rate: 0.5, net_profit: 1 },
        { session: "moon", trades: 1, win_rate: 1, net_profit: -1 },
      ],
    });
    expect(rows[0].label).not.toBe("london");
    expect(rows.map((r) => [r.winRate, r.netTone])).toEqual([
      ["50.0%", "success"],
      ["100.0%", "danger"],
    ]);
    expect(rows[1].label).toBe("moon");
  });
  it("draws the five duration tiles only when the engine sends durations", () => {
    expect(durationTiles({}, tr)).toBeNull();
    expect(durationTiles({ duration: { median_min: 30 } }, tr)?.map((x) => x.id)).toEqual([
      "median_min",
      "p25_min",
      "p75_min",
      "min_min",
      "max_min",
    ]);
  });
  it("keeps the insight texts only", () =>
    expect(insightsOf({ insights: ["a", 3, "<b>"] })).toEqual(["a", "<b>"]));
});

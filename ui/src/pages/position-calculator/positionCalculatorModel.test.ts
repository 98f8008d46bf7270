import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  calcKpis,
  calculatorArgs,
  formProblem,
  historyView,
  sizesTrade,
  startForm,
  todayRows,
  verdictKey,
  verdictTone,
  warningsOf,
  type CalculatorForm,
} from "./positionCalculatorModel";

const form = (patch: Partial<CalculatorForm> = {}): CalculatorForm => ({
  ...startForm(10000),
  ...patch,
});

describe("the calculator form", () => {
  it("starts from EURUSD buy 1.085 / 1.08, the basis balance, 1 % risk and a 3 % limit", () =>
    expect(startForm(25000)).toEqual({
      symbol: "EURUSD",
      side: "buy",
      entry: 1.085,
      stop: 1.08,
      balance: 25000,
      riskPct: 1,
      dailyLimitPct: 3,
    }));

  it.each<[string, Partial<CalculatorForm>, string | null]>([
    ["the start form", {}, null],
    ["a blank symbol", { symbol: "  " }, "position_calculator.err_symbol"],
    ["a symbol over 64 characters", { symbol: "X".repeat(65) }, "position_calculator.err_symbol"],
    ["a cleared entry (0)", { entry: 0 }, "position_calculator.err_prices"],
    ["a negative stop", { stop: -1 }, "position_calculator.err_prices"],
    ["an unreadable entry", { entry: Number.NaN }, "position_calculator.err_prices"],
    ["a stop on the entry", { stop: 1.085 }, "position_calculator.err_same_price"],
    ["a zero balance", { balance: 0 }, "position_calculator.err_balance"],
    ["a balance at the bound", { balance: 1e11 }, null],
    ["a balance of 1e12", { balance: 1e12 }, "position_calculator.err_balance_max"],
    ["a zero risk", { riskPct: 0 }, "position_calculator.err_risk"],
    ["a risk over 100 %", { riskPct: 100.1 }, "position_calculator.err_risk"],
    ["a risk of exactly 100 %", { riskPct: 100 }, null],
    ["a zero daily limit", { dailyLimitPct: 0 }, "position_calculator.err_daily_limit"],
    // The side of the stop is the engine's to judge: it answers with an "invalid" verdict.
    ["a buy's stop above the entry", { stop: 1.09 }, null],
  ])("%s: %s", (_, patch, key) =>
    expect(formProblem(form(patch), t)).toBe(key === null ? null : t(key)),
  );

  it("sends the trimmed symbol, the side, finite numbers and the scope, never a contract size", () => {
    const args = calculatorArgs(form({ symbol: " GBPUSD ", side: "sell", riskPct: Number.NaN }), {
      accountId: "a1",
      projectId: null,
      filter: undefined,
    });
    expect(args).toEqual({
      symbol: "GBPUSD",
      side: "sell",
      entry: 1.085,
      stopLoss: 1.08,
      accountBalance: 10000,
      dailyLossLimitPct: 3,
      accountId: "a1",
      projectId: null,
      filter: undefined,
    });
    expect("contractSize" in args || "pipValueUsd" in args || "riskPct" in args).toBe(false);
  });
});

describe("the verdict", () => {
  it.each<[unknown, string, string | null]>([
    ["ok", "good", "position_calculator.verdict_ok"],
    ["warn", "warn", "position_calculator.verdict_warn"],
    ["danger", "bad", "position_calculator.verdict_danger"],
    ["invalid", "bad", "position_calculator.verdict_invalid"],
    ["maybe", "good", null],
    [undefined, "good", null],
  ])("%j is %s with %s", (v, tone, key) => {
    expect(verdictTone(v)).toBe(tone);
    expect(verdictKey(v)).toBe(key);
  });

  it("reads the engine's warnings in the reader's words and keeps unknown ones as they came", () =>
    expect(
      warningsOf(
        {
          warnings: [
            "Risk above 2% of the balance on one trade",
            "The contract size of XAUUSD is not known: give it",
            "The JPY pip value of the cross EURUSD needs a rate: give it",
            "Pip value assumes US30 is quoted in JPY",
            "The account balance must be at most 100000000000",
            "<b>something new</b>",
            "",
            7,
          ],
        },
        t,
      ),
    ).toEqual([
      t("position_calculator.engine_risk_above_2"),
      t("position_calculator.engine_contract_unknown", { symbol: "XAUUSD" }),
      t("position_calculator.engine_cross_rate", { currency: "JPY", symbol: "EURUSD" }),
      t("position_calculator.engine_pip_assumed_usd", { symbol: "US30", currency: "JPY" }),
      t("position_calculator.engine_balance_too_large"),
      "<b>something new</b>",
    ]));
});

describe("the answer's figures", () => {
  const answer = {
    verdict: "ok",
    calculations: {
      recommended_lots: 0.2,
      max_loss_usd: 100,
      stop_distance_pips: 50.00000000000011,
      pip_value_per_lot_usd: 10,
    },
    today_context: {
      already_traded: 2,
      already_pnl: -45.5,
      remaining_budget_usd: 254.5,
      this_trade_uses_pct_of_budget: 0.39292,
    },
    history_context: {
      available: true,
      n_trades: 12,
      win_rate: 0.5833,
      avg_win: 80.25,
      avg_loss: -60,
      expectancy: -1.5,
      avg_lots: 0.125,
      median_duration_h: 3.25,
    },
  };

  it("gives the result cards the engine's numbers", () =>
    expect(calcKpis(answer, t).map((k) => [k.id, k.value, k.tone])).toEqual([
      ["lots", 0.2, "good"],
      ["max_loss", "$100.00", "bad"],
      ["stop_dist", 50.00000000000011, undefined],
      ["pip_value", "$10.00", undefined],
    ]));

  it("reads today's budget, signing the day's P&L", () =>
    expect(todayRows(answer, t).map((r) => [r.id, r.value, r.tone])).toEqual([
      ["traded", t("position_calculator.trades_unit", { n: 2 }), "neutral"],
      ["pnl", "-$45.50", "bad"],
      ["remaining", "$254.50", "neutral"],
      ["uses", "39.3%", "neutral"],
    ]));

  it("reads the history of the same symbol and side", () => {
    const h = historyView(answer, t);
    expect(h.hint).toBe(t("position_calculator.history_hint", { n: 12 }));
    expect(h.rows.map((r) => [r.id, r.value, r.tone])).toEqual([
      ["win_rate", "58.3%", "neutral"],
      ["avg_win", "$80.25", "good"],
      ["avg_loss", "-$60.00", "bad"],
      ["expectancy", "-$1.50", "bad"],
      ["avg_lots", t("position_calculator.lots_unit", { v: "0.13" }), "neutral"],
      ["median_hold", t("position_calculator.hours_unit", { v: "3.3" }), "neutral"],
    ]);
  });

  it("shows '—', never 0, where the engine gives no figure", () => {
    const bare = {
      calculations: {},
      today_context: { this_trade_uses_pct_of_budget: null },
      history_context: { available: true, n_trades: 1, avg_win: null },
    };
    expect(calcKpis(bare, t).map((k) => k.value)).toEqual([null, "—", null, "—"]);
    expect(todayRows(bare, t).map((r) => r.value)).toEqual(["—", "—", "—", "—"]);
    expect(historyView(bare, t).rows.map((r) => r.value)).toEqual(["—", "—", "—", "—", "—", "—"]);
  });

  it("writes the amounts in the currency the engine sized in, yen without decimals", () => {
    const yen = {
      ...answer,
      calculations: {
        ...answer.calculations,
        account_currency: "JPY",
        max_loss_usd: 30000,
        pip_value_per_lot_usd: 1000,
      },
    };
    expect(calcKpis(yen, t).map((k) => k.value)).toEqual([
      0.2,
      "¥30,000",
      50.00000000000011,
      "¥1,000",
    ]);
    expect(
      todayRows(yen, t)
        .map((r) => r.value)
        .slice(1, 3),
    ).toEqual(["-¥46", "¥255"]);
    expect(
      historyView(yen, t)
        .rows.map((r) => r.value)
        .slice(1, 4),
    ).toEqual(["¥80", "-¥60", "-¥2"]);
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ["an ok sizing", { verdict: "ok", calculations: { available: true } }, true],
    ["an invalid verdict", { verdict: "invalid", calculations: { available: true } }, false],
    ["a sizing not made", { verdict: "warn", calculations: { available: false } }, false],
  ])("%s sizes a trade: %s", (_, r, sizes) => expect(sizesTrade(r)).toBe(sizes));

  it("says there is no history when the engine has none", () => {
    const h = historyView({ history_context: { available: false, reason: "no_scope" } }, t);
    expect([h.available, h.hint, h.rows]).toEqual([
      false,
      t("position_calculator.history_none"),
      [],
    ]);
  });
});

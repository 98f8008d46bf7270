import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  compareRows,
  countText,
  editBalance,
  editParam,
  equityPoints,
  modelDefaults,
  modelName,
  paramLabel,
  simulationKey,
  simulationKpis,
  stopCoverage,
  warningText,
} from "./positionSizingModel";

describe("model warnings", () => {
  it.each([
    ["zh", "Martingale 高破产风险，仅供参考"],
    ["en", "Martingale carries a high risk of ruin: for reference only"],
  ])("read in %s, one the page does not know as it came, none when absent", async (lang, text) => {
    void t("common.empty");
    await i18next.changeLanguage(lang);
    const shown = [
      warningText({ warning: " Martingale 高破产风险，仅供参考 " }),
      warningText({ warning: "别的提示" }),
      warningText({ warning: "  " }),
      warningText({}),
    ];
    await i18next.changeLanguage("zh");
    expect(shown).toEqual([text, "别的提示", "", ""]);
  });
});

describe("fields", () => {
  it("gives each model its own copy of its defaults", () => {
    expect(modelDefaults("martingale")).toEqual({ base_lots: 0.01, multiplier: 2, max_steps: 6 });
    const a = modelDefaults("kelly");
    a.fraction_mult = 9;
    expect(modelDefaults("kelly")).toEqual({ fraction_mult: 0.5 });
    expect(modelDefaults("optimal_f")).toEqual({});
  });
  it.each<[string, number]>([
    ["abc", 5000],
    ["0", 5000],
    ["", 5000],
    ["2500", 2500],
    ["-10", -10],
  ])("balance %j gives %d", (text, v) => expect(editBalance(text, 5000)).toBe(v));
  it.each<[string, number]>([
    ["x", 0],
    ["1.5", 1.5],
    ["", 0],
  ])("parameter %j gives %d", (text, v) => expect(editParam(text)).toBe(v));
  it("labels a parameter by its key when no text exists", () => {
    expect(paramLabel("max_steps", t)).toBe("最大加仓级数");
    expect(paramLabel("odd_key", t)).toBe("odd_key");
    expect(modelName("kelly", t)).toBe("凯利公式");
    expect(modelName("unknown_model", t)).toBe("unknown_model");
  });
  it("keys the cache by scope, model, parameters and balance", () =>
    expect(
      simulationKey("account:a", { accountId: "a" }, "kelly", { fraction_mult: 0.5 }, 100),
    ).toEqual([
      "task:position-sizing",
      "account:a",
      "a",
      null,
      null,
      "kelly",
      { fraction_mult: 0.5 },
      100,
    ]));
});

describe("replay result", () => {
  it("formats the cards with their tones, a missing figure as a dash", () => {
    const cards = simulationKpis(
      {
        final_equity: 9000,
        net_profit: -1000,
        return_pct: -10,
        max_drawdown_pct: 12.345,
        lots_avg: 0.1234,
      },
      t,
    );
    expect(cards.map((c) => [c.value, c.variant])).toEqual([
      ["$9,000.00", "negative"],
      ["-10.00%", "negative"],
      ["12.35%", "negative"],
      ["0.12", "default"],
    ]);
    expect(cards[3].hint).toBe("最大：—");
  });
  it.each<[unknown, string]>([
    [12.7, "12"],
    [-3, "0"],
    [null, "—"],
    ["5", "—"],
  ])("count %j shows %s", (v, text) => expect(countText(v)).toBe(text));
  it("shows no stop-risk section without coverage", () => {
    expect(stopCoverage({}, t)).toBeNull();
    expect(stopCoverage({ stop_risk_coverage: { total_count: 12.7 } }, t)?.total).toBe(
      "共 12 笔交易",
    );
  });
  it("numbers the equity curve from 1", () =>
    expect(equityPoints({ equity_curve: [100, "x", 120] })).toEqual([
      { time: 1, equity: 100 },
      { time: 3, equity: 120 },
    ]));
  it("keeps the comparison rows in the order received", () => {
    const rows = compareRows(
      {
        results: [
          { model: "kelly", final_equity: 1, return_pct: 5, max_drawdown_pct: 1, ruined: false },
          { model: "martingale", return_pct: -100, ruined: true },
        ],
      },
      t,
    );
    expect(rows.map((r) => [r.model, r.ret, r.retTone, r.ruined, r.final])).toEqual([
      ["凯利公式", "5.00%", "text-success", false, "$1.00"],
      ["马丁格尔", "-100.00%", "text-danger", true, "—"],
    ]);
  });
});

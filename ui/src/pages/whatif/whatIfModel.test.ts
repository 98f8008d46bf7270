import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { zhJoined as zh } from "../../i18n/locales/zh.pages";
import en from "../../i18n/locales/en";
import {
  affectedRows,
  changeTone,
  comparisonInsight,
  diffRows,
  qualityItems,
  headlineResult,
  readWhatIf,
  ruleEffectLabel,
  signedMoney,
  signedPercent,
  whatIfKey,
} from "./whatIfModel";
import {
  applyPreset,
  currentScenario,
  HOUR_SHORTCUTS,
  initialForm,
  PRESETS,
  presetScenario,
  RULES,
  SESSIONS,
  toggleValue,
} from "./whatIfScenario";

const NAME = "组合假设场景";
const range = (a: number, b: number) => Array.from({ length: b - a + 1 }, (_, i) => a + i);

describe("what-if scenarios", () => {
  it("sends the default scenario", () => {
    expect(currentScenario(initialForm(NAME), NAME)).toEqual({
      type: "composite",
      label: "组合假设场景",
      filters: {
        weekdays: range(0, 6),
        hours: range(0, 23),
        months: range(1, 12),
        sides: ["buy", "sell"],
        time_field: "open_time_utc",
      },
      rules: [],
    });
  });

  it("sends a rule that is on without a label, a preset's rule with one", () => {
    const form = initialForm(NAME);
    form.rules.scaleLoss = { on: true, value: 0.8 };
    expect(currentScenario(form, NAME).rules).toEqual([{ type: "scale_loss", factor: 0.8 }]);
    const preset = PRESETS.find((p) => p.id === "reduce-loss-size")!;
    expect(presetScenario(preset, t).rules).toEqual([
      { type: "scale_loss", label: "亏损缩放", factor: 0.8 },
    ]);
    expect(presetScenario(preset, t).label).toBe("亏损降低 20%");
  });

  it("keeps rules in table order, sorts the lists, and names a blank scenario", () => {
    const form = initialForm(NAME);
    form.name = "   ";
    form.side = "sell";
    form.hours = [9, 3, 5];
    form.rules.takeEveryNth = { on: true, value: 4 };
    form.rules.removeTopLoss = { on: true, value: 0 };
    form.rules.skipSession = { on: true, value: "asia" };
    const s = currentScenario(form, NAME);
    expect(s.label).toBe("组合假设场景");
    expect(s.filters.hours).toEqual([3, 5, 9]);
    expect(s.filters.sides).toEqual(["sell"]);
    expect(s.rules).toEqual([
      { type: "remove_top_loss", n: 0 },
      { type: "skip_session", session: "asia" },
      { type: "take_every_nth_trade", n: 4 },
    ]);
  });

  it.each<[number[], number, number[]]>([
    [[3, 7], 5, [3, 5, 7]],
    [[3, 5, 7], 5, [3, 7]],
    [[], 0, [0]],
  ])("toggling %j with %j gives %j", (list, v, out) => expect(toggleValue(list, v)).toEqual(out));

  it("applies a preset to the form, switching other rules off but keeping their values", () => {
    const form = initialForm(NAME);
    form.rules.scaleWin = { on: true, value: 0.5 };
    form.side = "buy";
    const main = applyPreset(form, PRESETS[0], t);
    expect(main.name).toBe("工作日主时段");
    expect(main.weekdays).toEqual(range(0, 4));
    expect(main.hours).toEqual(range(7, 21));
    expect(main.side).toBe("all");
    expect(main.rules.scaleWin).toEqual({ on: false, value: 0.5 });
    const off = applyPreset(form, PRESETS[1], t);
    expect(off.hours).toEqual(range(6, 21));
    expect(off.rules.skipSession).toEqual({ on: true, value: "off_hours" });
  });

  it("gives the six presets in order, with their filters", () => {
    const scenarios = PRESETS.map((p) => presetScenario(p, t));
    expect(scenarios.map((s) => s.label)).toEqual([
      "工作日主时段",
      "避开低流动",
      "极端单敏感性",
      "去掉最大亏损",
      "亏损降低 20%",
      "连亏保护",
    ]);
    expect(scenarios[2].rules.map((r) => [r.type, r.n])).toEqual([
      ["remove_top_loss", 3],
      ["remove_top_win", 3],
    ]);
    expect(scenarios[3].rules).toEqual([
      { type: "remove_top_loss", label: "剔除最大亏损单", n: 1 },
    ]);
    expect(scenarios[5].rules).toEqual([
      { type: "remove_consecutive", label: "连亏后暂停一笔", n: 3 },
    ]);
    expect(HOUR_SHORTCUTS.find((s) => s.id === "lowliq")?.hours).toEqual([
      0, 1, 2, 3, 4, 5, 22, 23,
    ]);
  });

  it("keys single and comparison results apart", () => {
    const s = currentScenario(initialForm(NAME), NAME);
    const scope = { accountId: "a1" };
    expect(whatIfKey("single", "account:a1", scope, 10000, s)).toEqual([
      "task:whatif",
      "single",
      "account:a1",
      "a1",
      null,
      null,
      10000,
      s,
    ]);
    expect(whatIfKey("presets", "account:a1", scope, 10000, [s])[1]).toBe("presets");
  });

  it("has every rule, session, side and weekday text in both languages", () => {
    const keys = [
      ...RULES.flatMap((r) => [`whatif.rule_${r.id}`, `whatif.rule_${r.id}_desc`]),
      ...SESSIONS.map((s) => `whatif.session_${s}`),
      ...["all", "buy", "sell"].flatMap((s) => [`whatif.side_${s}`, `whatif.side_label_${s}`]),
      ...["mon", "tue", "wed", "thu", "fri", "sat", "sun"].map((d) => `whatif.wd_${d}`),
    ];
    for (const k of keys) {
      expect(zh[k], k).toBeTruthy();
      expect(en[k], k).toBeTruthy();
    }
  });
});

describe("what-if results", () => {
  const scenario = (label: string, net: number | null, dd: number | null) => ({
    label,
    diff: { net_profit_delta: net, max_drawdown_pct_delta: dd },
  });

  it.each<[string, ReturnType<typeof scenario>[], string, string]>([
    ["A improves, B only risk", [scenario("A", 100, -1), scenario("B", -50, -2)], "good", "A"],
    ["A (+100, +1) B (−50, −2)", [scenario("A", 100, 1), scenario("B", -50, -2)], "warn", "B"],
    ["nothing better", [scenario("A", -10, 1), scenario("B", 5, 2)], "info", "B"],
    ["tie goes first", [scenario("A", 50, 0), scenario("B", 50, -1)], "good", "A"],
    ["missing net is lowest", [scenario("A", null, 2), scenario("B", -5, 1)], "info", "B"],
  ])("%s", (_n, scenarios, tone, label) => {
    const insight = comparisonInsight(scenarios, t);
    expect(insight?.tone).toBe(tone);
    expect(insight?.label).toBe(label);
  });

  it("needs two scenarios and names an unlabelled one by position", () => {
    expect(comparisonInsight([scenario("A", 1, -1)], t)).toBeNull();
    const insight = comparisonInsight(
      [{ diff: { net_profit_delta: 1, max_drawdown_pct_delta: -1 } }, scenario("B", null, null)],
      t,
    );
    expect(insight?.label).toBe("方案 1");
    expect(insight?.detail.startsWith("方案 1 同时改善")).toBe(true);
  });

  it("falls back to the first scenario's figures", () => {
    const view = readWhatIf({
      baseline: { trade_count: 10, net_profit: 100, max_drawdown_pct: 5 },
      scenarios: [
        {
          kpi: { trade_count: 8, net_profit: 150, max_drawdown_pct: 4 },
          diff: { trade_count_delta: -2, net_profit_delta: 50, max_drawdown_pct_delta: -1 },
          summary: { retention_pct: 80 },
          affected_trades: [{ ticket: 7, action: "removed", profit_net: -5 }],
        },
      ],
    })!;
    expect(view.modified?.net_profit).toBe(150);
    expect(view.summary.retention_pct).toBe(80);
    expect(view.hasCurves).toBe(false);
    const rows = Object.fromEntries(diffRows(view, t).map((r) => [r.id, r]));
    expect(rows.trades).toMatchObject({ base: "10", whatIf: "8", change: "-2", tone: "good" });
    expect(rows.net).toMatchObject({
      base: "$100.00",
      whatIf: "$150.00",
      change: "+$50.00",
      tone: "good",
    });
    expect(rows.dd).toMatchObject({ change: "-1.00%", tone: "good" });
    expect(rows.sharpe).toMatchObject({ base: "—", change: "—", tone: "neutral" });
    expect(qualityItems(0, view, t).map((i) => [i.level, i.detail])).toEqual([
      ["info", "当前只做样本过滤，不改写交易盈亏。"],
      ["ok", "已追踪前 1 笔影响最大的交易。"],
    ]);
  });

  it.each<[unknown, boolean, string]>([
    [1, false, "good"],
    [-1, false, "bad"],
    [1, true, "bad"],
    [-1, true, "good"],
    [0, false, "neutral"],
    [null, true, "neutral"],
  ])("change %j (lower better %j) is %s", (v, lower, tone) =>
    expect(changeTone(v, lower)).toBe(tone),
  );

  it.each<[unknown, string, string]>([
    [12.5, "+$12.50", "+12.50%"],
    [-3, "-$3.00", "-3.00%"],
    [0, "$0.00", "0.00%"],
    [null, "—", "—"],
  ])("signed %j", (v, money, pct) => {
    expect(signedMoney(v)).toBe(money);
    expect(signedPercent(v)).toBe(pct);
  });

  it("shows affected trades by their action", () => {
    const [removed, modified, bare] = affectedRows(
      [
        {
          ticket: 11,
          symbol: "EURUSD",
          side: "buy",
          close_time: "2024-01-02T03:04:05Z",
          action: "removed",
          profit_net: -12,
          reason: "剔除最大亏损",
        },
        {
          ticket: 12,
          action: "modified",
          before_profit_net: -10,
          profit_net: -8,
          after_profit_net: -8,
          delta_profit_net: 2,
        },
        {},
      ],
      t,
    );
    expect(removed).toMatchObject({
      ticket: "11",
      closeTime: "2024-01-02 03:04:05",
      action: "剔除",
      before: "-$12.00",
      beforeGood: false,
      after: "—",
      change: "—",
      reason: "剔除最大亏损",
    });
    expect(modified).toMatchObject({
      action: "改写",
      before: "-$10.00",
      after: "-$8.00",
      change: "+$2.00",
      symbol: "—",
      reason: "规则影响",
    });
    expect(bare).toMatchObject({ ticket: "—", closeTime: "—", before: "—", beforeGood: false });
    expect([removed.side, modified.side, bare.side]).toEqual(["买入", "—", "—"]);
  });

  it.each<[Record<string, unknown>, string]>([
    [{ reason: "样本过滤", reason_code: "sample_filter" }, "样本过滤"],
    [{ reason: "我的规则", reason_code: "rule" }, "我的规则"],
    [{ reason: "缩放盈利", reason_code: "rule", reason_rule_type: "scale_win" }, "盈利打折"],
    [{ reason_code: "scenario" }, "规则影响"],
  ])("affected trade %j gives its reason as %s", (trade, reason) =>
    expect(affectedRows([trade], t)[0].reason).toBe(reason),
  );

  it.each<[Record<string, unknown>, string]>([
    [{ label: "L", rule_type: "x" }, "L"],
    [{ label: "缩放亏损", rule_type: "scale_loss" }, "亏损缩放"],
    [{ rule_type: "odd_rule" }, "odd_rule"],
    [{}, "规则"],
  ])("rule effect %j is labelled %s", (e, label) => expect(ruleEffectLabel(e, t)).toBe(label));
});

describe("what a comparison leaves of the headline", () => {
  const single = { curves: { baseline: [], modified: [] }, scenarios: [{ label: "表单场景" }] };
  const comparison = {
    curves: { baseline: [], modified: [] },
    scenarios: [{ label: "工作日主时段" }, { label: "避开低流动" }],
  };
  it.each<[string, Record<string, unknown> | null, Record<string, unknown> | null, unknown]>([
    ["a single run shows itself", single, null, single],
    ["a comparison keeps the form's own result", comparison, single, single],
    ["a comparison without a run of the form shows no headline", comparison, null, null],
    ["nothing shown", null, single, null],
  ])("%s", (_, shown, form, out) => expect(headlineResult(shown, form)).toBe(out));
});

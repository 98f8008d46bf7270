// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import {
  alertText,
  combinedKpis,
  curvePaths,
  ddDeltaText,
  enabledRules,
  initialStates,
  ruleRows,
  statesFromPreset,
  toggled,
  withParam,
  canSaveName,
  presetNameTaken,
} from "./equityControlModel";

const t = (key: string, params?: Record<string, unknown>) =>
  params ? `${key}${JSON.stringify(params)}` : key;

describe("equity-control rule states", () => {
  it("opens with all five rules enabled at their defaults, in catalogue order", () => {
    expect(enabledRules(initialStates())).toEqual([
      { id: "pause_after_n_losses", params: { n: 3, resume_after: 5 } },
      { id: "pause_below_ma", params: { window: 20, risk_multiplier: 0 } },
      { id: "monthly_loss_limit", params: { pct: 5 } },
      { id: "equity_lock_on_profit", params: { target_pct: 10 } },
      { id: "volatility_filter", params: { window: 10, max_std_mult: 1.5 } },
    ]);
  });

  it("sends an empty list when every rule is unchecked", () => {
    let s = initialStates();
    for (const r of s) s = toggled(s, r.id);
    expect(enabledRules(s)).toEqual([]);
  });

  it.each([
    ["7", 7],
    ["", 0],
    ["abc", 0],
    ["2.5", 2.5],
  ])("a typed %j stores %j", (text, value) => {
    const s = withParam(initialStates(), "monthly_loss_limit", "pct", text);
    expect(s.find((x) => x.id === "monthly_loss_limit")!.params.pct).toBe(value);
  });

  it("never stores a risk multiplier outside its four choices", () => {
    const s0 = initialStates();
    expect(withParam(s0, "pause_below_ma", "risk_multiplier", "0.3")).toEqual(s0);
    const s1 = withParam(s0, "pause_below_ma", "risk_multiplier", "0.75");
    expect(s1[1].params.risk_multiplier).toBe(0.75);
  });

  it("rebuilds the rules from a preset: only its known rules enabled, unknown keys kept", () => {
    const s = statesFromPreset({
      rules: [
        { id: "monthly_loss_limit", params: { pct: 8, extra: 2 } },
        { id: "not_a_rule", params: { x: 1 } },
      ],
    });
    expect(enabledRules(s)).toEqual([{ id: "monthly_loss_limit", params: { pct: 8, extra: 2 } }]);
    expect(s.find((x) => x.id === "pause_after_n_losses")).toEqual({
      id: "pause_after_n_losses",
      enabled: false,
      params: { n: 3, resume_after: 5 },
    });
  });

  it.each([
    ["  p  ", true],
    ["   ", false],
    ["", false],
  ])("a preset name %j can be saved: %s", (name, ok) => expect(canSaveName(name)).toBe(ok));

  it.each<[string, boolean]>([
    ["Tight", true],
    ["  Tight ", true],
    ["tight", false],
    ["Tight risk", false],
    ["   ", false],
  ])("the name %j is already a preset's: %s", (name, taken) =>
    expect(
      presetNameTaken(name, [
        { id: "1", name: "Tight", rules: [] },
        { id: "2", name: "Loose", rules: [] },
      ]),
    ).toBe(taken),
  );
});

describe("equity-control result", () => {
  it.each([
    [-2.34, "-2.3%", "good"],
    [0, "+0.0%", "bad"],
    [1.25, "+1.3%", "bad"],
  ])("a drawdown change of %j shows %s in the %s tone", (v, text, tone) => {
    const kpi = combinedKpis({ delta_vs_baseline: { max_dd_pct_delta: v } }, t).find(
      (k) => k.id === "dd_change",
    )!;
    expect([kpi.value, kpi.tone]).toEqual([text, tone]);
    expect(ddDeltaText(v)).toBe(text);
  });

  it("shows the skip and reduction shares as hints, 0 when absent", () => {
    const kpis = combinedKpis({ trades_skipped: 3, skip_pct: 0.25, trades_reduced: 4 }, t);
    expect(kpis.find((k) => k.id === "skipped")).toMatchObject({ value: "3", hint: "25.0%" });
    expect(kpis.find((k) => k.id === "reduced")).toMatchObject({ value: "4", hint: "0.0%" });
  });

  it("labels rows by the catalogue, an unknown id as itself, and a missing Calmar as a muted dash", () => {
    const rows = ruleRows(
      {
        rule_results: [
          {
            id: "volatility_filter",
            delta_vs_baseline: { calmar_delta: null, net_profit_delta: -5 },
          },
          { id: "custom", delta_vs_baseline: { calmar_delta: 0.5 } },
        ],
      },
      t,
    );
    expect(rows[0]).toMatchObject({
      label: "insights_plus.equity.rules.volatility_filter.label",
      calmar: "—",
      calmarClass: "text-text-muted",
      netClass: "text-danger",
    });
    expect(rows[1]).toMatchObject({
      label: "custom",
      calmar: "+0.50",
      calmarClass: "text-success",
    });
  });

  it("words a coded alert in the reader's language and keeps an uncoded one as it came", () => {
    expect(alertText({ code: "combined_dd_reduced", value: 18.18, msg: "x" }, t)).toBe(
      'insights_plus.equity.alert_dd_reduced{"v":"18.2"}',
    );
    expect(alertText({ msg: "plain" }, t)).toBe("plain");
  });

  it("draws both curves on one scale and nothing when both are empty", () => {
    expect(curvePaths([], [])).toBeNull();
    expect(curvePaths([100, 200], [150])).toEqual({ baseline: "0,200 800,0", applied: "0,100" });
    expect(curvePaths([5, 5], undefined)).toEqual({ baseline: "0,200 800,200", applied: "" });
  });
});

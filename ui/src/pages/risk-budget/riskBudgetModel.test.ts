import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { zhJoined as zh } from "../../i18n/locales/zh.pages";
import en from "../../i18n/locales/en";
import { qualityCells } from "../../components/professional/ProfessionalParts";
import {
  heatLevels,
  moneyText,
  pctText,
  probabilityText,
  REASON_KEYS,
  unavailableReasonText,
} from "../../components/professional/professionalFormat";
import {
  adaptiveNotice,
  feasibleIntervals,
  RB_DEFAULTS,
  RB_FIELDS,
  editRbField,
  riskBudgetInputProblem,
  riskBudgetKey,
  riskBudgetParams,
  riskGridSize,
  statusBadge,
  violationText,
} from "./riskBudgetModel";

describe("risk-budget parameters", () => {
  it("sends the defaults for an account scope, without project, filter or risk values", () => {
    const params = riskBudgetParams(RB_DEFAULTS, { accountId: "acc-1" }, 10000);
    expect(params).toEqual({
      account_id: "acc-1",
      initial_balance: 10000,
      iterations: 1000,
      max_drawdown_pct: 30,
      max_oos_drawdown_pct: 30,
      max_ruin_probability: 0.05,
      max_risk_pct: 3,
      min_oos_return_pct: 0,
      min_risk_pct: 0.25,
      oos_ratio: 0.3,
      ruin_floor_pct: 50,
      seed: 42,
      step_risk_pct: 0.25,
    });
    for (const k of ["project_id", "filter", "risk_values"]) expect(k in params).toBe(false);
  });

  it("sends a project's id and, when it has one, its filter", () => {
    expect(riskBudgetParams(RB_DEFAULTS, { projectId: "p", filter: { a: 1 } }, 5000)).toMatchObject(
      {
        project_id: "p",
        filter: { a: 1 },
        initial_balance: 5000,
      },
    );
    const bare = riskBudgetParams(RB_DEFAULTS, { projectId: "p" }, 5000);
    expect("filter" in bare || "account_id" in bare).toBe(false);
  });

  it.each<[string, number]>([
    ["4.5", 4.5],
    ["", 0],
    ["-3", -3],
    ["12000", 12000],
  ])("a typed %j is taken as %j", (text, v) => expect(editRbField(text)).toBe(v));

  it("keys the stored result by scope, balance and data epoch only", () => {
    expect(riskBudgetKey({ accountId: "a" }, 10000, 3)).toEqual([
      "professional-risk-budget:last-success",
      "a",
      null,
      null,
      10000,
      3,
    ]);
  });
});

describe("risk-budget texts", () => {
  it.each<[unknown, string]>([
    [0.012, "1.2%"],
    [1.2, "1.2%"],
    [1, "100.0%"],
    [null, "—"],
  ])("ruin probability %j is %s", (v, text) => expect(probabilityText(v)).toBe(text));

  it.each<[string, string]>([
    ["max_drawdown_p95", "P95 回撤超过 30.0%"],
    ["ruin_probability", "破产概率超过 5.0%"],
    ["oos_max_drawdown", "后段回撤超过 25.0%"],
    ["oos_return", "后段收益低于 -2.0%"],
    ["something_else", "something_else"],
  ])("violation %s reads %s", (code, text) =>
    expect(
      violationText(
        code,
        {
          max_drawdown_pct: 30,
          max_ruin_probability: 0.05,
          max_oos_drawdown_pct: 25,
          min_oos_return_pct: -2,
        },
        t,
      ),
    ).toBe(text),
  );

  it("numbers two feasible intervals", () => {
    const ivs = feasibleIntervals(
      {
        feasible_intervals: [
          { lower: 0.25, upper: 1, count: 4 },
          { lower: 1.5, upper: 1.75, count: 2 },
        ],
      },
      t,
    );
    expect(ivs).toEqual([
      { n: 1, range: "0.25% ~ 1.00%", count: "4 个连续候选" },
      { n: 2, range: "1.50% ~ 1.75%", count: "2 个连续候选" },
    ]);
  });

  it.each<[unknown, string, string]>([
    ["feasible_range", "good", "找到可行区间"],
    ["no_feasible_candidate", "warn", "没有可行候选"],
    ["other", "neutral", "没有可行候选"],
  ])("status %s gives a %s badge", (s, state, text) =>
    expect(statusBadge(s, t)).toEqual({ state, text }),
  );

  it("tells when the workload was limited", () => {
    expect(
      adaptiveNotice({ computation_budget: { adaptive_budget_applied: false } }, t),
    ).toBeNull();
    const text = adaptiveNotice(
      {
        computation_budget: {
          adaptive_budget_applied: true,
          source_trade_count: 5000,
          simulation_trade_count: 1500,
          requested_iterations: 1000,
          effective_iterations: 400,
          candidate_count: 12,
        },
      },
      t,
    );
    expect(text).toContain("全部 5,000 笔历史");
    expect(text).toContain("迭代 1,000 → 400 次，共 12 个风险档位");
  });

  it.each<[unknown, string]>([
    ["at_least_four_finite_trades_required", "至少需要 4 笔有效交易才能运行风险预算。"],
    ["trade_data_required", "当前账户没有可用于分析的交易记录。"],
    ["unknown_reason", "后备"],
    [null, "后备"],
  ])("reason %j reads %s", (r, text) => expect(unavailableReasonText(r, "后备", t)).toBe(text));

  it("keeps the data-quality cells that have values", () => {
    expect(
      qualityCells({ trade_count: 40, raw_count: 41, oos_count: 12, nonfinite_excluded: 1 }),
    ).toEqual([
      { id: "valid", label: "有效样本", value: "40", tone: "good" },
      { id: "oos", label: "历史后段", value: "12", tone: "neutral" },
      { id: "excluded", label: "排除记录", value: "1", tone: "warn" },
    ]);
    expect(qualityCells({ nonfinite_excluded: 0 })[0].tone).toBe("neutral");
    expect(qualityCells(null)).toEqual([]);
  });

  it("formats percentages and money", () => {
    expect(pctText(12.345, 2)).toBe("12.35%");
    expect(pctText(undefined)).toBe("—");
    expect(moneyText(10500.4, "USD")).toMatch(/10,500/);
    expect(moneyText(10500.4, "NOT A CODE")).toBe("10,500");
  });

  it("has every text in both languages", () => {
    for (const k of [...REASON_KEYS, ...RB_FIELDS.map((f) => f.labelKey)]) {
      expect(zh[k], k).toBeTruthy();
      expect(en[k], k).toBeTruthy();
    }
  });
});

describe("inputs the form refuses before the engine sees them", () => {
  it.each<[number, number, number, number]>([
    [0.25, 3, 0.25, 12],
    [0.01, 4, 0.01, 400],
    [0.01, 4.01, 0.01, 401],
    [0.1, 0.3, 0.1, 3],
    [1, 1, 0.5, 1],
    [2, 1, 0.5, 0],
    [0.0001, 100, 0.0001, 401],
  ])("a grid from %d to %d by %d holds %d candidates", (min, max, step, n) =>
    expect(riskGridSize(min, max, step)).toBe(n),
  );

  const tt = (k: string, v?: Record<string, unknown>) => `${k}${v ? JSON.stringify(v) : ""}`;
  it.each<[Partial<typeof RB_DEFAULTS>, string | null]>([
    [{}, null],
    [{ minRiskPct: 0.01, maxRiskPct: 4, stepRiskPct: 0.01 }, null],
    [{ minRiskPct: 0.01, maxRiskPct: 5, stepRiskPct: 0.01 }, 'risk_budget.err_grid{"max":400}'],
    [{ maxRiskPct: 0.1 }, "risk_budget.err_max_below_min"],
    [
      { minRiskPct: 0 },
      'risk_budget.err_positive{"field":"risk_budget.min_risk","min":0,"max":100}',
    ],
    [
      { iterations: 5 },
      'risk_budget.err_range{"field":"risk_budget.iterations","min":10,"max":100000}',
    ],
    [{ iterations: 100.5 }, 'risk_budget.err_whole{"field":"risk_budget.iterations"}'],
    [
      { maxRuinProbabilityPct: 120 },
      'risk_budget.err_range{"field":"risk_budget.max_ruin","min":0,"max":100}',
    ],
    [
      { minOosReturnPct: Number.NaN },
      'risk_budget.err_range{"field":"risk_budget.min_oos_return","min":-100,"max":1000000000}',
    ],
  ])("%j: %s", (change, problem) =>
    expect(riskBudgetInputProblem({ ...RB_DEFAULTS, ...change }, tt)).toBe(problem),
  );

  it("says it in the page's language", () => {
    const grid = { ...RB_DEFAULTS, minRiskPct: 0.01, maxRiskPct: 10, stepRiskPct: 0.01 };
    expect(riskBudgetInputProblem(grid, (k, v) => t(k, v))).toMatch(/400/);
    expect(zh["risk_budget.err_grid"]).toMatch(/风险网格/);
    expect(en["risk_budget.err_grid"]).toMatch(/risk grid/);
  });
});

describe("heat levels", () => {
  it.each([
    [
      "all equal values take the lowest tint",
      [
        [2, 2],
        [2, 2],
      ],
      [
        [0, 0],
        [0, 0],
      ],
    ],
    [
      "over the finite values of the whole matrix",
      [
        [0, 5],
        [null, 10],
      ],
      [
        [0, 0.5],
        [0, 1],
      ],
    ],
    ["no finite value", [[null]], [[0]]],
  ])("%s", (_, matrix, levels) => {
    expect(heatLevels(matrix)).toEqual(levels);
  });
});

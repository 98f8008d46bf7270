import { describe, expect, it } from "vitest";
import {
  diagnoseDegradation,
  diagnoseMonteCarlo,
  diagnoseRiskOfRuin,
  diagnoseWhatIf,
  probabilityText,
  readProbability,
  shownFindings,
} from "./index";

// Renders a key with its placeholders so the tests see which text and values were chosen.
const t = (key: string, params?: Record<string, unknown>) =>
  params && Object.keys(params).length ? `${key}${JSON.stringify(params)}` : key;
const titles = (fs: { title: string }[]) => fs.map((f) => f.title);

describe("number readers", () => {
  it.each([
    [5, 0.05],
    [12, 0.12],
    [0.4, 0.4],
    [1, 1],
    [-3, -0.03],
    ["0.4", undefined],
    [Number.NaN, undefined],
  ])("probability of %j is %j", (v, want) => expect(readProbability(v)).toBe(want));

  it.each([
    [0.1234, "12.34%"],
    [0.00004, "<0.01%"],
    [0, "0.00%"],
    [0.0001, "0.01%"],
    [1, "100.00%"],
  ])("text of %j is %j", (p, want) => expect(probabilityText(p)).toBe(want));
});

describe("Monte Carlo rules", () => {
  it("reads a percentage ruin probability as a visible tail", () => {
    const fs = diagnoseMonteCarlo({ prob_ruin: 5 }, 10000, t);
    expect(fs).toEqual([
      {
        tone: "warn",
        title: "diagnosis.visible_ruin_title",
        detail: 'diagnosis.visible_ruin_detail{"v":"5.00%"}',
      },
    ]);
  });

  it("fires the rules in order", () => {
    const fs = diagnoseMonteCarlo(
      {
        sample_warning: "only 12 trades",
        prob_ruin: 0.2,
        percentiles_equity: { p5: 7000 },
        prob_loss: 0.5,
        prob_target: 0.5,
      },
      10000,
      t,
    );
    expect(fs.map((f) => f.tone)).toEqual(["warn", "danger", "warn", "warn", "good"]);
    expect(fs[0].detail).toBe("only 12 trades");
    expect(titles(fs)).toEqual([
      "diagnosis.low_confidence_title",
      "diagnosis.high_tail_title",
      "diagnosis.worst5_deep_title",
      "diagnosis.loss_paths_title",
      "diagnosis.target_good_title",
    ]);
  });

  it("falls back when nothing fires and gives nothing without a result", () => {
    expect(diagnoseMonteCarlo({}, 10000, t)).toEqual([
      { tone: "info", title: "diagnosis.no_strong_signal", detail: "diagnosis.mc_fallback" },
    ]);
    expect(diagnoseMonteCarlo({ percentiles_equity: { p5: 100 } }, null, t)[0].title).toBe(
      "diagnosis.no_strong_signal",
    );
    expect(diagnoseMonteCarlo(null, 10000, t)).toEqual([]);
    expect(diagnoseMonteCarlo(undefined, 10000, t)).toEqual([]);
  });
});

describe("risk-of-ruin rules", () => {
  it("explains a zero and flags a formula gap", () => {
    const fs = diagnoseRiskOfRuin(
      {
        monte_carlo: { ror: 0 },
        analytical: { ror: 0.08 },
        zero_explanation: "no path reached the floor",
      },
      t,
    );
    expect(fs).toEqual([
      { tone: "info", title: "diagnosis.zero_meaning_title", detail: "no path reached the floor" },
      {
        tone: "warn",
        title: "diagnosis.formula_diff_title",
        detail: "diagnosis.formula_diff_detail",
      },
    ]);
  });

  it.each([
    [{ monte_carlo: { ror: 15 } }, ["diagnosis.ror_high_title"]],
    [
      { monte_carlo: { ror: 0.01, p_double: 0.6 } },
      ["diagnosis.ror_nonzero_title", "diagnosis.double_good_title"],
    ],
    [
      { monte_carlo: { ror: 0, min_equity_stats: { p5: 2400 }, ruin_floor: 2000 } },
      ["diagnosis.min_equity_title"],
    ],
    [
      { monte_carlo: { ror: 0, min_equity_stats: { p5: 2600 }, ruin_floor: 2000 } },
      ["diagnosis.no_strong_signal"],
    ],
    [
      { monte_carlo: { ror: 0, min_equity_stats: { p5: -1 }, ruin_floor: 0 } },
      ["diagnosis.no_strong_signal"],
    ],
  ])("%j", (result, want) => expect(titles(diagnoseRiskOfRuin(result, t))).toEqual(want));

  it.each([
    [0.9999, 'diagnosis.min_equity_ruin_detail{"v":"99.99%"}'],
    [0.0101, 'diagnosis.min_equity_ruin_detail{"v":"1.01%"}'],
    [0.01, "diagnosis.min_equity_detail"],
    [0, "diagnosis.min_equity_detail"],
  ])("near the floor with a ruin probability of %j the text follows the figure", (ror, detail) => {
    const fs = diagnoseRiskOfRuin(
      { monte_carlo: { ror, min_equity_stats: { p5: 5000 }, ruin_floor: 5000 } },
      t,
    );
    expect(fs.find((f) => f.title === "diagnosis.min_equity_title")?.detail).toBe(detail);
  });

  it("gives nothing for an unavailable result", () => {
    expect(diagnoseRiskOfRuin({ available: false, monte_carlo: { ror: 0.5 } }, t)).toEqual([]);
    expect(diagnoseRiskOfRuin(null, t)).toEqual([]);
  });
});

describe("what-if rules", () => {
  it.each([
    [{ diff: { net_profit_delta: 0, max_drawdown_pct_delta: 0 } }, ["diagnosis.no_strong_signal"]],
    [{ diff: { net_profit_delta: 10, max_drawdown_pct_delta: -1 } }, ["diagnosis.wi_good_title"]],
    [{ diff: { net_profit_delta: 10 } }, ["diagnosis.no_strong_signal"]],
    [{ diff: { max_drawdown_pct_delta: 0.5 } }, ["diagnosis.wi_bad_title"]],
    [{ diff: { net_profit_delta: -1, max_drawdown_pct_delta: -1 } }, ["diagnosis.wi_bad_title"]],
    [
      {
        scenarios: [
          {
            diff: { net_profit_delta: 5, max_drawdown_pct_delta: -2 },
            summary: { removed_trades: 3.4, removed_net_profit: -50 },
          },
        ],
      },
      ["diagnosis.wi_good_title", "diagnosis.wi_concentration_title"],
    ],
  ])("%j", (result, want) => expect(titles(diagnoseWhatIf(result, t))).toEqual(want));

  it("counts the affected trades as a whole number", () => {
    const fs = diagnoseWhatIf({ summary: { removed_trades: 3.6, removed_net_profit: -1 } }, t);
    expect(fs[0].detail).toBe('diagnosis.wi_concentration_detail{"n":4}');
  });
});

describe("degradation rules", () => {
  it("treats a missing level as watch and adds the confidence note", () => {
    expect(diagnoseDegradation({}, t)).toEqual([
      { tone: "warn", title: "diagnosis.deg_watch_title", detail: "diagnosis.deg_watch_detail" },
    ]);
    const fs = diagnoseDegradation(
      { risk_level: "normal", confidence: { level: "high", message: "120 trades" } },
      t,
    );
    expect(fs.map((f) => [f.tone, f.title])).toEqual([
      ["good", "diagnosis.deg_ok_title"],
      ["info", "diagnosis.confidence_title"],
    ]);
    expect(
      diagnoseDegradation(
        { risk_level: "normal", confidence: { level: "low", message: "few" } },
        t,
      )[1].tone,
    ).toBe("warn");
  });

  it("names the start of a critical degradation", () => {
    const [f] = diagnoseDegradation({ risk_level: "critical", degradation_start: "2024-05-01" }, t);
    expect(f.tone).toBe("danger");
    expect(f.detail).toBe(
      'diagnosis.deg_critical_detail{"prefix":"diagnosis.deg_start_prefix{\\"start\\":\\"2024-05-01\\"}"}',
    );
    expect(diagnoseDegradation({ risk_level: "warning" }, t)[0].detail).toBe(
      'diagnosis.deg_critical_detail{"prefix":""}',
    );
    expect(diagnoseDegradation({ available: false, risk_level: "critical" }, t)).toEqual([]);
  });
});

describe("panel", () => {
  it("drops findings without title or detail", () => {
    expect(
      shownFindings([
        { tone: "info", title: "", detail: "x" },
        { tone: "info", title: "a", detail: "" },
        { tone: "good", title: "a", detail: "b" },
      ]),
    ).toEqual([{ tone: "good", title: "a", detail: "b" }]);
    expect(shownFindings(null)).toEqual([]);
  });
});

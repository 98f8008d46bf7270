import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  editField,
  fieldsProblem,
  headlineKpis,
  heatTone,
  heatmap,
  minStats,
  probText,
  qualityItems,
  readingKey,
  sampleKpis,
  startFields,
  sweepRows,
  unavailableText,
  zeroExplanation,
} from "./riskOfRuinModel";

describe("engine wordings", () => {
  const zero =
    "当前显示 0% 通常表示在本次参数下未触发破产路径，不等于绝对无风险；主要原因：破产线设置很低、历史样本不足 100 笔。";
  it.each([
    ["zh", zero, "样本太少（< 10 笔）"],
    [
      "en",
      "A 0% here usually means no simulated path reached the ruin line with these settings; it does not mean there is no risk. Main reasons: the ruin line is set very low, fewer than 100 trades of history.",
      "Too few trades (under 10)",
    ],
  ])("read in %s; a wording the page does not know as it came", async (lang, explained, why) => {
    void t("common.empty");
    await i18next.changeLanguage(lang);
    const shown = [
      zeroExplanation({ zero_explanation: zero }),
      unavailableText({ available: false, message: "样本太少（< 10 笔）" }),
      unavailableText({ available: false, message: "别的原因" }),
      zeroExplanation({ zero_explanation: null }),
      unavailableText({ available: false }),
    ];
    await i18next.changeLanguage("zh");
    expect(shown).toEqual([explained, why, "别的原因", "", ""]);
  });
});

describe("fields", () => {
  it("starts from the basis with a doubled target", () =>
    expect(startFields(5000, 1.5)).toEqual({
      initialBalance: 5000,
      targetBalance: 10000,
      riskPct: 1.5,
      ruinFloorPct: 50,
      horizon: 500,
    }));
  it.each<[string, number]>([
    ["abc", 0],
    ["2.5", 2.5],
  ])("typed %j becomes %d", (text, v) => expect(editField(text)).toBe(v));
  it.each<[Partial<ReturnType<typeof startFields>>, boolean]>([
    [{}, false],
    [{ riskPct: 0 }, true],
    [{ horizon: -1 }, true],
    [{ targetBalance: Number.NaN }, true],
    [{ horizon: 2000 }, false],
    [{ horizon: 2001 }, true],
    [{ horizon: 10001 }, true],
    [{ horizon: 12.5 }, true],
    [{ riskPct: 0.005 }, true],
    [{ riskPct: 100 }, false],
    [{ riskPct: 101 }, true],
    [{ ruinFloorPct: 99 }, false],
    [{ ruinFloorPct: 100 }, true],
  ])("fields %j refused: %s", (change, refused) =>
    expect(fieldsProblem({ ...startFields(10000, 2), ...change }, t) !== null).toBe(refused),
  );
  it.each<[Partial<ReturnType<typeof startFields>>, string]>([
    [{ horizon: 10001 }, "risk_of_ruin.err_horizon"],
    [{ riskPct: 101 }, "risk_of_ruin.err_risk"],
    [{ ruinFloorPct: 100 }, "risk_of_ruin.err_ruin_floor"],
  ])("fields %j are refused in the page's words (%s), not by a raw parameter name", (change, key) =>
    expect(fieldsProblem({ ...startFields(10000, 2), ...change }, (k) => k)).toBe(key),
  );
});

describe("figures", () => {
  it.each<[unknown, string]>([
    [0.00004, "<0.01%"],
    [0, "0.00%"],
    [0.1234, "12.34%"],
    [null, "—"],
  ])("probability %j shows %s", (v, text) => expect(probText(v)).toBe(text));
  it("tones the headline cards by their thresholds", () => {
    const cards = headlineKpis(
      {
        analytical: { ror: 0.2, edge: 0.12345 },
        monte_carlo: { ror: 0.05, n_simulations: 10000, ruin_floor: 5000, p_double: 0.5 },
      },
      20000,
      t,
    );
    expect(cards.map((c) => [c.value, c.variant])).toEqual([
      ["20.00%", "negative"],
      ["5.00%", "positive"],
      ["50.00%", "warning"],
    ]);
    expect(cards[0].hint).toBe("Edge=0.123");
    expect(cards[2].hint).toBe("目标 $20,000.00");
  });
  it("takes the 1R hint from the typical risk, else the average loss", () => {
    const hint = (r: Record<string, unknown>) =>
      sampleKpis(r, t).find((k) => k.id === "risk_unit")?.hint;
    expect(hint({ assumptions: { typical_risk_amount: 40 }, stats: { avg_loss: -55 } })).toBe(
      "历史 1R≈$40.00",
    );
    expect(hint({ stats: { avg_loss: -55 } })).toBe("历史 1R≈-$55.00");
    expect(
      sampleKpis({ stats: { win_rate: 0.4567, n: 12 } }, t)
        .slice(0, 2)
        .map((k) => k.value),
    ).toEqual(["12", "45.7%"]);
  });
  it("marks the R basis measured only for a non-zero typical risk", () => {
    expect(qualityItems({ assumptions: { typical_risk_amount: 12 } }, 50, t)[1].level).toBe("ok");
    expect(qualityItems({ assumptions: { typical_risk_amount: 0 } }, 50, t)[1].level).toBe(
      "estimated",
    );
    expect(qualityItems(null, 50, t)[1].level).toBe("estimated");
  });
});

describe("heatmap and sweep", () => {
  it.each<[unknown, string]>([
    [0.25, "danger"],
    [0.08, "warning"],
    [0.0001, "accent"],
    [0, "success"],
    [undefined, "none"],
  ])("heat %j is %s", (v, tone) => expect(heatTone(v)).toBe(tone));
  it("takes the columns from the first row", () => {
    const h = heatmap({
      risk_horizon_heatmap: [
        {
          horizon: 100,
          cells: [
            { risk_pct: 1, ror: 0 },
            { risk_pct: 2.5, ror: 0.3 },
          ],
        },
      ],
    });
    expect(h?.risks).toEqual(["1.0%", "2.5%"]);
    expect(h?.rows[0].cells.map((c) => c.tone)).toEqual(["success", "danger"]);
    expect(heatmap({ risk_horizon_heatmap: [] })).toBeNull();
  });
  it.each<[number, string]>([
    [0.6, "risk_of_ruin.read_extreme"],
    [0.2, "risk_of_ruin.read_unacceptable"],
    [0.02, "risk_of_ruin.read_caution"],
    [0.01, "risk_of_ruin.read_safe"],
  ])("reading of %d", (v, key) => expect(readingKey(v)).toBe(key));
  it("highlights the row within 0.01 of the risk field", () => {
    const rows = sweepRows(
      {
        risk_sweep: [
          { risk_pct: 1.995, ror: 0.2 },
          { risk_pct: 3, ror: 0 },
        ],
      },
      2,
      t,
    );
    expect(rows.map((r) => [r.current, r.mcTone])).toEqual([
      [true, "text-danger"],
      [false, "text-success"],
    ]);
  });
  it("warns on the minimum equity near the ruin floor", () => {
    const p5 = (v: number) =>
      minStats({ monte_carlo: { ruin_floor: 5000, min_equity_stats: { p5: v } } }, t)?.[2].variant;
    expect(p5(6250)).toBe("negative");
    expect(p5(6300)).toBe("warning");
    expect(minStats({ monte_carlo: {} }, t)).toBeNull();
  });
});

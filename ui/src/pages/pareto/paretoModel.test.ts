import { describe, expect, it } from "vitest";
import {
  ciVerdictKey,
  isEmptyResult,
  paretoKpis,
  qualityItems,
  removedRows,
  sidePanel,
} from "./paretoModel";

const tr = (key: string, p?: Record<string, unknown>) => `${key}${p ? JSON.stringify(p) : ""}`;

describe("sample and concentration", () => {
  it.each<[unknown, string]>([
    [99, "estimated"],
    [100, "ok"],
    [undefined, "estimated"],
  ])("%j trades give quality %s", (n, level) =>
    expect(qualityItems({ n_trades: n }, tr)[0].level).toBe(level),
  );
  it.each<[number, string, string]>([
    [0.3, "pareto.ci_dispersed", "default"],
    [0.5, "pareto.ci_medium", "default"],
    [0.5001, "pareto.ci_high", "warning"],
    [0.7, "pareto.ci_high", "warning"],
    [0.7001, "pareto.ci_extreme", "warning"],
  ])("index %d reads %s on a %s card", (index, key, variant) => {
    expect(ciVerdictKey(index)).toBe(key);
    const ci = paretoKpis({ n_trades: 10, concentration_index: index }, tr)[3];
    expect([ci.hint, ci.variant]).toEqual([key, variant]);
  });
  it("shows the winners and losers with their share of all trades, or — without figures", () => {
    const kpis = paretoKpis(
      {
        n_trades: 8,
        concentration_index: 0.12345,
        winners: { available: true, n: 3 },
        losers: { available: false, n: 0 },
      },
      tr,
    );
    expect(kpis.map((k) => [k.id, k.value, k.hint ?? null, k.variant])).toEqual([
      ["sample", "8", null, "default"],
      ["winners", "3", 'pareto.kpi_share_hint{"pct":"37.5"}', "positive"],
      ["losers", "—", null, "negative"],
      ["ci", "0.123", "pareto.ci_dispersed", "default"],
    ]);
  });
  it.each<[Record<string, unknown>, boolean]>([
    [{ n_trades: 0, winners: { available: true } }, true],
    [{}, true],
    [{ n_trades: 1 }, false],
  ])("%j is empty: %s", (r, empty) => expect(isEmptyResult(r)).toBe(empty));
});

describe("side panels", () => {
  it("hides a side without figures", () =>
    expect(sidePanel({ available: false, n: 0 }, "winners", tr)).toBeNull());
  it.each<[number, string]>([
    [0.8, "pareto.winners_insight"],
    [0.81, "pareto.winners_insight_concentrated"],
  ])("top 20 %% at %d uses %s", (top20, key) =>
    expect(sidePanel({ available: true, top_20_pct: top20 }, "winners", tr)?.insight).toMatch(
      new RegExp(`^${key}\\{`),
    ),
  );
  it("caps the bar but prints the true share", () => {
    const panel = sidePanel(
      { available: true, top_5_pct: 1.234, top_10_pct: 0.5, top_20_pct: null, top_50_pct: 0.9 },
      "losers",
      tr,
    )!;
    expect(panel.bars.map((b) => [b.width, b.text])).toEqual([
      [100, "123.4%"],
      [50, "50.0%"],
      [0, "—"],
      [90, "90.0%"],
    ]);
    expect(panel.insight).toBe('pareto.losers_insight{"pct":"—"}');
  });
});

describe("net without the extremes", () => {
  it.each<[number | null, string, string]>([
    [0.052, "+5.2%", "success"],
    [0, "+0.0%", "muted"],
    [-0.03, "-3.0%", "muted"],
    [null, "—", "muted"],
  ])("worst delta %j prints %s in %s", (d, text, tone) => {
    const [row] = removedRows({ top_n_removed: [{ n: 1, delta_worst_pct: d }] }, tr);
    expect([row.worstChange, row.worstTone]).toEqual([text, tone]);
  });
  it.each<[number | null, string, string]>([
    [-0.25, "-25.0%", "danger"],
    [0, "0.0%", "muted"],
    [0.1, "10.0%", "muted"],
    [null, "—", "muted"],
  ])("best delta %j prints %s in %s", (d, text, tone) => {
    const [row] = removedRows({ top_n_removed: [{ n: 3, delta_best_pct: d }] }, tr);
    expect([row.n, row.bestChange, row.bestTone]).toEqual(['pareto.n_eq{"n":3}', text, tone]);
  });
});

import i18next from "i18next";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { initTranslations, t } from "./index";
import { durationText } from "../pages/montecarlo/monteCarloModel";
import en from "./locales/en";
import { countOf, singularsOf } from "./plurals";

beforeAll(async () => {
  initTranslations();
  await i18next.changeLanguage("en");
});
afterAll(() => i18next.changeLanguage("zh"));

// English counts take the singular for one ("1 trade", never "1 trades"); a grouped count text
// still picks its form by the number.
describe("English plurals of counted trades", () => {
  it.each<[string, number, string]>([
    ["calendar.trades_n", 1, "1 trade"],
    ["calendar.trades_n", 2, "2 trades"],
    ["calendar.trades_n", 0, "0 trades"],
    ["advanced_risk.trades_n", 1, "1 trade"],
    ["daily_rolling_trend.count", 1, "1 trade"],
    ["exit_reason_breakdown.count_label", 1, "1 trade"],
    ["holding_time_split.count", 1, "1 trade"],
    ["holiday_performance.count", 1, "1 trade"],
    ["position_calculator.trades_unit", 1, "1 trade"],
    ["psychology.trades_n", 1, "1 trade"],
    ["psychology.trades_n", 7, "7 trades"],
  ])("%s with %d reads %j", (key, n, text) => expect(t(key, { n })).toBe(text));

  it.each<[number, string]>([
    [1, "1 trade"],
    [0.6, "1 trade"],
    [12345, "12,345 trades"],
  ])("a Monte Carlo span of %d reads %j", (v, text) => expect(durationText(v, t)).toBe(text));
});

// Counted texts beside trades take their singular too, each derived from its plural unless the
// table writes it by hand; the number of whichever placeholder counts the noun picks the form.
describe("English plurals of other counted texts", () => {
  it.each<[string, Record<string, unknown>, string]>([
    ["projects.accounts_n", { n: 1 }, "1 account"],
    ["projects.accounts_n", { n: 3 }, "3 accounts"],
    ["benchmark.n_days_real", { n: 1 }, "1 trading day · real benchmark data"],
    ["benchmark.n_days_real", { n: 0 }, "0 trading days · real benchmark data"],
    ["milestones.days_unit", { days: 1 }, "1 day"],
    ["milestones.days_unit", { days: "1" }, "1 day"],
    ["milestones.days_unit", { days: "1,000" }, "1,000 days"],
    ["montecarlo.times_n", { n: 1 }, "1 run"],
    ["streak_timeline.loss_streak", { n: 1 }, "1 loss"],
    ["streak_timeline.total_history", { n: 1 }, "1 trade in history"],
    ["position_calculator.lots_unit", { v: 1 }, "1 lot"],
    ["position_calculator.lots_unit", { v: 0.5 }, "0.5 lots"],
    ["position_calculator.lots_unit", { v: "1.00" }, "1.00 lots"],
    [
      "compare.quality_selected",
      { n: 1 },
      "1 account selected; each account uses its own balance basis.",
    ],
  ])("%s with %j reads %j", (key, params, text) => expect(t(key, params)).toBe(text));

  it("leaves no counted English text in its plural for one", () => {
    const { countedBy } = singularsOf(en);
    const plural = new RegExp(`(^|\\D)1 (\\S+ )?(${Object.keys(nounsSeen(en)).join("|")})\\b`);
    const wrong = Object.entries(countedBy)
      .map(([key, p]) => [key, t(key, { [p]: 1 })] as const)
      .filter(([, text]) => plural.test(text));
    expect(Object.keys(countedBy).length).toBeGreaterThan(50);
    expect(wrong).toEqual([]);
  });

  it.each<[string, string, string | null, string | null]>([
    ["a count before its noun", "{{n}} days", "{{n}} day", "n"],
    ["a word between", "{{total}} losing trades", "{{total}} losing trade", "total"],
    [
      "a formatted count",
      "{{count, number}} symbols left",
      "{{count, number}} symbol left",
      "count",
    ],
    ["a noun it does not count", "{{n}} × leverage", null, null],
    ["two counts", "{{a}} terms / {{b}} categories", null, null],
    ["a share of the noun", "{{share}} of trades closed", null, null],
    ["a count of something else", "Holidays ({{n}} with trades)", null, null],
  ])("derives %s", (_, text, singular, placeholder) => {
    const got = singularsOf({ k: text });
    expect(got.texts.k_one ?? null).toBe(singular);
    expect(got.countedBy.k ?? null).toBe(placeholder);
  });

  it("keeps a singular written by hand", () => {
    const got = singularsOf({ k: "{{n}} trades overlap", k_one: "{{n}} trade overlaps" });
    expect(got.texts).toEqual({});
    expect(got.countedBy).toEqual({});
  });

  it.each<[unknown, number | undefined]>([
    [1, 1],
    ["12,345", 12345],
    ["7", 7],
    ["1.5", undefined],
    ["1,23", undefined],
    [Number.NaN, undefined],
    [null, undefined],
  ])("reads the count of %j as %j", (v, want) => expect(countOf(v)).toBe(want));
});

// The plural nouns the derived singulars replaced, read back from the table's own texts.
function nounsSeen(table: Record<string, string>): Record<string, true> {
  const { texts } = singularsOf(table);
  const out: Record<string, true> = {};
  for (const [key, one] of Object.entries(texts)) {
    const plural = table[key.slice(0, -4)];
    const a = plural.split(/\s+/);
    const b = one.split(/\s+/);
    a.forEach((w, i) => {
      if (w !== b[i]) out[w.replace(/\W+$/, "")] = true;
    });
  }
  return out;
}

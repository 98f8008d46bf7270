import { describe, expect, it } from "vitest";
import {
  countSummary,
  hashSlug,
  jumpTo,
  keepVisible,
  matches,
  readLibrary,
  seeAlso,
  stepTo,
  thresholdCell,
  visibleTerms,
  type Selection,
} from "./glossaryModel";
import { englishCategory, englishTerm } from "./glossaryEnglish";

const { terms, categories } = readLibrary({
  terms: [
    {
      slug: "sharpe",
      name_zh: "夏普比率",
      name_en: "Sharpe ratio",
      abbr: "SR",
      category: "risk",
      formula: "mean / sd",
      explanation: "Excess return per unit of volatility",
      thresholds: [{ label: "good", rule: "> 1", tone: "good" }],
      see_also: ["vol ratio", "missing", "sortino"],
    },
    {
      slug: "sortino",
      name_zh: "索提诺比率",
      name_en: "Sortino ratio",
      abbr: "",
      category: "risk",
      explanation: "Downside deviation only",
    },
    {
      slug: "vol ratio",
      name_zh: "波动比",
      name_en: "Volatility ratio",
      abbr: "VR",
      category: "stats",
      formula: null,
      explanation: "A ratio of two volatilities",
      thresholds: "none",
      see_also: null,
    },
  ],
  categories: [
    { category: "risk", count: 2 },
    { category: "stats", count: 1 },
  ],
});
const slugs = (list: { slug: string }[]) => list.map((x) => x.slug);
const sel = (s: Partial<Selection> = {}): Selection => ({
  category: null,
  search: "",
  slug: "sharpe",
  ...s,
});

describe("the term list", () => {
  it("fills missing texts and lists with empty ones", () => {
    expect(terms[1].formula).toBe("");
    expect(terms[2].formula).toBe("");
    expect(terms[2].thresholds).toEqual([]);
    expect(terms[2].see_also).toEqual([]);
    expect(terms[0].thresholds[0].note).toBe("");
    expect(categories).toEqual([
      { category: "risk", count: 2 },
      { category: "stats", count: 1 },
    ]);
    expect(readLibrary({})).toEqual({ terms: [], categories: [] });
  });

  it.each<[string, string | null, string, string[]]>([
    ["no filter", null, "", ["sharpe", "sortino", "vol ratio"]],
    ["a category", "risk", "", ["sharpe", "sortino"]],
    ["a search in English names, any case", null, "RATIO", ["sharpe", "sortino", "vol ratio"]],
    ["a search in Chinese names", null, "比率", ["sharpe", "sortino"]],
    ["an abbreviation", null, "vr", ["vol ratio"]],
    ["a word of the explanation", null, "downside", ["sortino"]],
    ["a search and a category", "stats", "ratio", ["vol ratio"]],
    ["a leading blank, kept as typed", null, " ratio", ["sharpe", "sortino", "vol ratio"]],
    ["a leading blank no text holds", null, " sharpe", []],
    ["blanks only", "risk", "   ", ["sharpe", "sortino"]],
    ["no match", null, "kelly", []],
  ])("%s", (_, category, search, expected) =>
    expect(slugs(visibleTerms(terms, category, search))).toEqual(expected),
  );

  it("matches a term missing a text as if it were empty", () =>
    expect(matches({ ...terms[0], abbr: undefined as unknown as string }, "sr")).toBe(false));
});

describe("the index count", () => {
  const library = { terms, categories };
  it.each<[string, string | null, string, { terms: number; cats: number }]>([
    ["nothing narrows the list: all terms and categories", null, "", { terms: 3, cats: 2 }],
    ["blanks only narrow nothing", null, "  ", { terms: 3, cats: 2 }],
    ["a search: the matching terms and their categories", null, "vr", { terms: 1, cats: 1 }],
    ["a search across categories", null, "ratio", { terms: 3, cats: 2 }],
    ["a category", "risk", "", { terms: 2, cats: 1 }],
    ["no match", null, "kelly", { terms: 0, cats: 0 }],
  ])("%s", (_, category, search, expected) =>
    expect(countSummary(library, visibleTerms(terms, category, search), category, search)).toEqual(
      expected,
    ),
  );
});

describe("the selection", () => {
  it.each<[string, Partial<Selection>, string, Partial<Selection>]>([
    ["an unknown slug changes nothing", { category: "risk" }, "nope", { category: "risk" }],
    ["a term of another category clears it", { category: "risk" }, "vol ratio", { category: null }],
    [
      "a term of the chosen category keeps it",
      { category: "risk" },
      "sortino",
      { category: "risk" },
    ],
    ["a search that hides the term is cleared", { search: "sharpe" }, "sortino", { search: "" }],
    ["a search the term matches stays", { search: "ratio" }, "sortino", { search: "ratio" }],
  ])("%s", (_, from, slug, expected) => {
    const next = jumpTo(terms, sel(from), slug);
    expect(next).toEqual({
      ...sel(from),
      ...(slug === "nope" ? {} : { slug }),
      ...expected,
    });
  });

  it("selects the first visible term when the selection falls out of the list", () => {
    const risk = visibleTerms(terms, "stats", "");
    expect(keepVisible(risk, "sharpe")).toBe("vol ratio");
    expect(keepVisible(risk, "vol ratio")).toBe("vol ratio");
    expect(keepVisible([], "sharpe")).toBe("sharpe");
  });

  it.each<[string, string | null, 1 | -1, string | null]>([
    ["next", "sharpe", 1, "sortino"],
    ["next on the last wraps to the first", "vol ratio", 1, "sharpe"],
    ["previous on the first wraps to the last", "sharpe", -1, "vol ratio"],
    ["next from a term not in the list starts at the first", "elsewhere", 1, "sortino"],
  ])("%s", (_, from, by, to) => expect(stepTo(terms, from, by)).toBe(to));

  it("does nothing on an empty list", () => expect(stepTo([], "sharpe", 1)).toBe("sharpe"));

  it.each<[string, string]>([
    ["#vol%20ratio", "vol ratio"],
    ["#%20sharpe%20", "sharpe"],
    ["sharpe", "sharpe"],
    ["#", ""],
    ["", ""],
    ["#%E0%A4%A", "%E0%A4%A"],
  ])("hash %j names %j", (hash, slug) => expect(hashSlug(hash)).toBe(slug));

  it("lists related terms in order, dropping unknown slugs", () =>
    expect(slugs(seeAlso(terms, terms[0]))).toEqual(["vol ratio", "sortino"]));

  it.each<[string, string]>([
    ["good", "bg-success"],
    ["warn", "bg-warning"],
    ["bad", "bg-danger"],
    ["info", "bg-slate-500"],
    ["", "bg-slate-500"],
  ])("a %j benchmark is drawn %s", (tone, cls) => expect(thresholdCell(tone)).toBe(cls));
});

describe("the English reader's glossary", () => {
  const [sharpe] = readLibrary({
    terms: [
      {
        slug: "sharpe",
        name_zh: "夏普比率",
        name_en: "Sharpe ratio",
        abbr: "SR",
        category: "收益与风险",
        explanation:
          "每承担一单位总波动所获得的超额收益。按日收益计算并年化；数值越高，收益越稳定。",
        thresholds: [
          { label: "弱", rule: "< 0.5", tone: "bad", note: "收益不足以补偿波动" },
          { label: "新档", rule: "> 9", tone: "good", note: "未知说明" },
        ],
      },
    ],
  }).terms;

  it("reads the engine's Chinese texts in English and keeps unknown ones as they came", () => {
    const en = englishTerm(sharpe);
    expect([en.name_zh, en.name_en, en.category]).toEqual(["Sharpe ratio", "", "Return and risk"]);
    expect(en.explanation).toMatch(/^The excess return earned per unit of total volatility/);
    expect(en.thresholds.map((b) => [b.label, b.rule, b.note])).toEqual([
      ["Weak", "< 0.5", "The return does not make up for the volatility"],
      ["新档", "> 9", "未知说明"],
    ]);
    expect(englishCategory("未知")).toBe("未知");
  });

  it("searches the English texts", () =>
    expect(matches(englishTerm(sharpe), "volatility")).toBe(true));
});

import { describe, expect, it } from "vitest";
import catalogue from "../i18n/keyCatalogue.json";
import { zhJoined as zh } from "../i18n/locales/zh.pages";
import en from "../i18n/locales/en";
import { analysisSections, builtSubPages } from "./sections";
import { joinSections, type NavEntry, type SectionHeader } from "./navEntry";
import { sectionHeaders, subPageOrder } from "./sectionHeaders";
import { plannedSubPages } from "./plannedPages";

// The navigation as users know it: section, tone, and sub-pages in order.
const navigation: [string, string, string[]][] = [
  ["overview", "blue", ["performance", "drawdown", "distribution", "calendar"]],
  [
    "risk",
    "rose",
    [
      "advanced-risk",
      "mfe-mae",
      "risk-of-ruin",
      "daily-risk",
      "stress-suite",
      "equity-control",
      "currency-exposure",
    ],
  ],
  ["strategy", "violet", ["magic", "meta-suite", "attribution", "market-cohort"]],
  [
    "behavior",
    "cyan",
    ["psychology", "coach", "discipline", "trading-style", "anomaly-cost", "pareto"],
  ],
  [
    "simulate",
    "amber",
    ["montecarlo", "walkforward", "whatif", "robustness", "optimization", "position-suite"],
  ],
  [
    "professional",
    "indigo",
    ["statistical-evidence", "causal-positioning", "risk-budget", "parameter-lab"],
  ],
  [
    "portfolio",
    "emerald",
    ["optimization-suite", "compare", "benchmark", "symbol-deep-dive", "ml-predictor"],
  ],
  ["review", "teal", ["time-machine", "notes", "ai-suite", "milestones"]],
  ["reports", "slate", ["export"]],
  ["daily", "indigo", ["report", "execution", "behavior", "exposure"]],
];

describe("the joined section list", () => {
  it("keeps every section, sub-page, key and the order of the navigation", () => {
    expect(analysisSections).toEqual(
      navigation.map(([id, tone, subs]) => ({
        id,
        // The professional section is listed under its header label.
        menuKey: id === "professional" ? null : `analysis_nav.menu_${id}`,
        labelKey: `analysis_nav.sec_${id}`,
        descKey: `analysis_nav.sec_${id}_desc`,
        tone,
        subs: subs.map((s) => ({
          id: s,
          labelKey: `analysis_nav.sub_${s}`,
          hintKey: `analysis_nav.sub_${s}_hint`,
        })),
      })),
    );
  });

  it("names only keys of the catalogue that both languages hold", () => {
    const names = new Set(catalogue as string[]);
    const keys = analysisSections.flatMap((s) => [
      ...(s.menuKey ? [s.menuKey] : []),
      s.labelKey,
      s.descKey,
      ...s.subs.flatMap((x) => [x.labelKey, x.hintKey]),
    ]);
    expect(keys.filter((k) => !names.has(k) || !(k in zh) || !(k in en))).toEqual([]);
  });

  it("takes no sub-page both from a built page and from the planned list", () => {
    const planned = new Set(plannedSubPages.map((e) => e.id));
    expect(builtSubPages.map((e) => e.id).filter((id) => planned.has(id))).toEqual([]);
  });
});

describe("joining declarations", () => {
  const headers: SectionHeader[] = sectionHeaders.slice(0, 2);
  const entry = (id: string, section: string): NavEntry => ({
    id,
    section,
    labelKey: `analysis_nav.sub_${id}`,
    hintKey: `analysis_nav.sub_${id}_hint`,
  });
  const good = [entry("b", "risk"), entry("a", "overview"), entry("c", "risk")];

  it("lists each section's entries in the given order, whatever order they are declared in", () => {
    const joined = joinSections(headers, good, ["a", "c", "b"]);
    expect(joined.map((s) => [s.id, s.subs.map((x) => x.id)])).toEqual([
      ["overview", ["a"]],
      ["risk", ["c", "b"]],
    ]);
  });

  it.each<[string, NavEntry[], string[], RegExp]>([
    [
      "an unknown section",
      [...good, entry("d", "nowhere")],
      ["a", "b", "c", "d"],
      /unknown section nowhere/,
    ],
    ["a duplicate id", [...good, entry("a", "risk")], ["a", "b", "c"], /a is declared twice/],
    ["an id outside the order", good, ["a", "b"], /c has no place/],
    ["an ordered id nobody declares", good, ["a", "b", "c", "z"], /without a declaration: z/],
    [
      "a section left empty",
      good.slice(0, 1).concat(good[2]),
      ["b", "c"],
      /section overview has no/,
    ],
  ])("fails on %s", (_, entries, order, message) =>
    expect(() => joinSections(headers, entries, order)).toThrow(message),
  );
});

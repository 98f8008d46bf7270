import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import type { PageDeclaration } from "../routing/pageDeclaration";
import { initialTab, suiteBySub, suites, suiteTabsOf } from "./suiteDefinitions";

describe("suite initial tab", () => {
  const stress = suiteBySub("stress-suite")!;
  const ai = suiteBySub("ai-suite")!;
  const daily = suiteBySub("report")!;
  it.each<[string, string, string | null, string]>([
    ["stored tab without fragment", "", "param", "param"],
    ["fragment beats the stored tab", "#trend", "target", "trend"],
    ["unknown fragment falls to the stored tab", "#standard", "param", "param"],
    ["nothing stored", "", null, "scenario"],
  ])("%s", (_l, frag, stored, tab) => {
    const suite = frag === "#trend" ? daily : stress;
    expect(initialTab(suite, frag, stored)).toBe(tab);
  });
  it("opens the AI review suite at llm whatever is stored", () => {
    expect(initialTab(ai, "", "rule")).toBe("llm");
    expect(initialTab(ai, "#rule", null)).toBe("rule");
  });
  it("are exactly the sub-pages whose page is the suite frame, each with its own stored tab", () => {
    const pagesDir = join(__dirname, "..", "pages");
    const framed = readdirSync(pagesDir)
      .map((f) => join(pagesDir, f, "page.ts"))
      .filter((f) => existsSync(f))
      .flatMap((f) => [...readFileSync(f, "utf8").matchAll(/suiteLoader\("([\w-]+)"\)/g)])
      .map((m) => m[1]);
    expect([...framed].sort()).toEqual(suites.map((s) => s.subId).sort());
    expect(new Set(suites.map((s) => s.storageKey)).size).toBe(suites.length);
    for (const suite of suites) {
      const tab = initialTab(suite, "", null);
      expect([suite.subId, suite.tabs.some((t) => t.id === tab)]).toEqual([suite.subId, true]);
    }
  });
});

describe("suite tabs from the page declarations", () => {
  const load = () => Promise.resolve({ default: () => null });
  const tab = (id: string, suite: string, tab: string, order: number): PageDeclaration => ({
    id,
    place: { suite, tab, order, labelKey: `k.${tab}_label`, hintKey: `k.${tab}_hint` },
    load,
  });
  const pages: PageDeclaration[] = [
    tab("c", "s", "third", 3),
    tab("a", "s", "first", 1),
    tab("x", "other", "elsewhere", 1),
    { id: "p", place: { path: "import" }, load },
    tab("b", "s", "second", 2),
  ];

  it("takes the suite's own tab pages in their declared order, with their texts and page", () => {
    const tabs = suiteTabsOf("s", pages);
    expect(tabs.map((t) => [t.id, t.labelKey, t.hintKey, t.page.id])).toEqual([
      ["first", "k.first_label", "k.first_hint", "a"],
      ["second", "k.second_label", "k.second_hint", "b"],
      ["third", "k.third_label", "k.third_hint", "c"],
    ]);
    expect(suiteTabsOf("none", pages)).toEqual([]);
  });
});

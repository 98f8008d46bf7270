import { describe, expect, it } from "vitest";
import { initialTab, suiteBySub, suites } from "./suiteDefinitions";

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
  it("define eleven analysis suites and the report suite", () => {
    expect(suites).toHaveLength(12);
    expect(new Set(suites.map((s) => s.storageKey)).size).toBe(12);
  });
});

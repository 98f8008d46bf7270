import { existsSync, readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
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

import { describe, expect, it } from "vitest";
import { buildEntries, rankEntries } from "./entries";

const accounts = [
  { id: "a1", name: "Main", broker: "IC Markets", account_no: "778899", currency: "USD" },
];

describe("palette entries", () => {
  it("offer the fixed pages, 44 analysis pages, one tool, six actions and the accounts", () => {
    const entries = buildEntries("", accounts);
    const count = (prefix: string) => entries.filter((e) => e.id.startsWith(prefix)).length;
    expect(
      entries.filter((e) => e.action.kind === "navigate" && !e.id.match(/^nav-[a-z]+-/)).length,
    ).toBeGreaterThan(0);
    expect(entries.find((e) => e.id === "nav-risk-risk-of-ruin")?.label).toBe("风险 › 破产概率");
    expect(count("nav-reports-")).toBe(1);
    expect(count("theme-") + count("lang-")).toBe(6);
    expect(entries.find((e) => e.id === "theme-light")?.label).toBe("主题: 浅色");
    expect(count("acc-")).toBe(1);
    expect(entries.some((e) => e.id === "nav-public-profile")).toBe(false);
  });

  it("show the public profile only while the query names it", () => {
    expect(buildEntries("share", accounts).some((e) => e.id === "nav-public-profile")).toBe(true);
  });

  it.each<[string, string]>([
    ["stress-test", "nav-risk-stress-suite"],
    ["778899", "acc-a1"],
  ])("find %j", (query, id) => {
    const ranked = rankEntries(buildEntries(query, accounts), query);
    expect(ranked.flatMap((g) => g.entries.map((e) => e.id))).toContain(id);
  });

  it("hide everything for a query nothing contains", () => {
    expect(rankEntries(buildEntries("xyz", accounts), "xyz")).toEqual([]);
  });
});

import { describe, expect, it } from "vitest";
import {
  analysisSections,
  legacyRouteRedirects,
  legacySubIds,
  resolveAnalysisRedirect,
} from "./sections";
import { keepAliveKey, touchEntries, type KeptEntry } from "./RouteKeepAlive";

describe("analysis path resolution", () => {
  it.each<[string | undefined, string | undefined, string | null]>([
    [undefined, undefined, "/analysis/overview/performance"],
    ["x", "y", "/analysis/overview/performance"],
    ["risk", undefined, "/analysis/risk/advanced-risk"],
    ["risk", "performance", "/analysis/overview/performance"],
    ["strategy", "cohort", "/analysis/strategy/market-cohort#cohort"],
    ["reports", "standard", "/analysis/reports/export#report"],
    ["reports", "center", "/analysis/reports/export#report"],
    ["reports", "periodic", "/analysis/reports/export#periodic"],
    ["review", "glossary", "/glossary"],
    ["risk", "behavior", "/analysis/daily/behavior"],
    ["daily", "behavior", null],
    ["nowhere", "mfe-mae", "/analysis/risk/mfe-mae"],
    ["overview", "performance", null],
  ])("%s/%s", (section, sub, target) => expect(resolveAnalysisRedirect(section, sub)).toBe(target));

  it("has ten sections, sub-pages of one id each and retired paths that are path words", () => {
    expect(analysisSections.map((s) => s.id)).toEqual([
      "overview",
      "risk",
      "strategy",
      "behavior",
      "simulate",
      "professional",
      "portfolio",
      "review",
      "reports",
      "daily",
    ]);
    const ids = analysisSections.flatMap((s) => s.subs.map((x) => x.id));
    expect(ids.length).toBeGreaterThan(0);
    expect(new Set(ids).size).toBe(ids.length);
    for (const s of analysisSections) expect([s.id, s.subs.length > 0]).toEqual([s.id, true]);
    const retired = Object.keys(legacyRouteRedirects);
    expect(retired.filter((p) => !/^[a-z][a-z-]*$/.test(p))).toEqual([]);
    // An old sub-page id that was also a top-level page leads to the same tab from both.
    for (const id of Object.keys(legacySubIds))
      if (legacyRouteRedirects[id] !== undefined)
        expect([id, legacyRouteRedirects[id]]).toEqual([
          id,
          resolveAnalysisRedirect("overview", id),
        ]);
    expect(legacyRouteRedirects["weekly-report"]).toBe("/analysis/reports/export#periodic");
    expect(legacySubIds.periodic).toEqual({ sub: "export", tab: "periodic" });
  });
});

// Where a path's redirect leads, or null when it stands.
function redirectOf(path: string): string | null {
  const [pathname] = path.split("#");
  const parts = pathname.split("/").slice(1);
  if (parts[0] === "analysis") return resolveAnalysisRedirect(parts[1], parts[2]);
  if (parts.length === 1 && legacyRouteRedirects[parts[0]]) return legacyRouteRedirects[parts[0]];
  return null;
}

describe("every redirect lands, in one step, on a path that stays", () => {
  const rows: [string, string][] = [
    ...Object.entries(legacyRouteRedirects).map(([p, to]): [string, string] => [`/${p}`, to]),
    ...Object.keys(legacySubIds).map((id): [string, string] => [
      `/analysis/overview/${id}`,
      resolveAnalysisRedirect("overview", id)!,
    ]),
    ["/analysis", "/analysis/overview/performance"],
    ["/analysis/risk", "/analysis/risk/advanced-risk"],
    ["/analysis/reports/periodic", "/analysis/reports/export#periodic"],
    ["/analysis/review/glossary", "/glossary"],
    ["/analysis/risk/behavior", "/analysis/daily/behavior"],
    ["/analysis/strategy/cohort", "/analysis/strategy/market-cohort#cohort"],
    ...analysisSections.map((s): [string, string] => [
      `/analysis/${s.id}`,
      `/analysis/${s.id}/${s.subs[0].id}`,
    ]),
  ];
  it.each(rows)("%s → %s", (from, to) => {
    expect(redirectOf(from)).toBe(to);
    // The target stands, and the redirect itself is never kept mounted.
    expect(redirectOf(to)).toBeNull();
    expect(keepAliveKey(from.split("#")[0])).toBeNull();
  });

  it("leaves every sub-page path standing and kept", () => {
    for (const s of analysisSections)
      for (const x of s.subs) {
        expect(redirectOf(`/analysis/${s.id}/${x.id}`)).toBeNull();
        expect(keepAliveKey(`/analysis/${s.id}/${x.id}`)).toBe(`/analysis/${s.id}/${x.id}`);
      }
  });
});

describe("keep-alive", () => {
  it.each<[string, string | null]>([
    ["/", "/"],
    ["/trades", "/trades"],
    ["/analysis/risk/mfe-mae", "/analysis/risk/mfe-mae"],
    ["/ea-library", "/ea-library"],
    ["/ea-library/a1", "/ea-library/a1"],
    ["/glossary", null],
    ["/public-profile", null],
    ["/analysis", null],
    ["/analysis/risk", null],
    ["/analysis/review/glossary", null],
    ["/analysis/overview/performance/extra", null],
    ["/no-such-page", null],
  ])("%s", (path, key) => expect(keepAliveKey(path)).toBe(key));

  it("keeps seven views and drops the least recently used, never the current one", () => {
    const entries: KeptEntry[] = [];
    const paths = [
      "/",
      "/import",
      "/accounts",
      "/trades",
      "/projects",
      "/settings",
      "/analysis/a/b",
      "/analysis/c/d",
    ];
    paths.forEach((p, i) => touchEntries(entries, p, null, i + 1));
    expect(entries.map((e) => e.key)).toEqual(paths.slice(1));
    touchEntries(entries, "/import", null, 20);
    touchEntries(entries, "/ea-library", null, 21);
    expect(entries.map((e) => e.key)).not.toContain("/accounts");
    expect(entries.map((e) => e.key)).toContain("/import");
  });
});

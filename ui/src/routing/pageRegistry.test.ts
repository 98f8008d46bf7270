// @vitest-environment jsdom
import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { collectPages, registeredPages, subPagePage, suiteTabPage } from "./pageRegistry";
import { isRoutePlace, isSubPlace, isTabPlace, type PageDeclaration } from "./pageDeclaration";
import { analysisSections } from "./sections";
import { plannedRoutes, plannedSubPages } from "./plannedPages";
import { suiteBySub, suites } from "../suites/suiteDefinitions";
import { routes } from "./router";

const pagesDir = join(__dirname, "..", "pages");

describe("the page registry", () => {
  it("holds one page.ts for every page folder with a view but the dashboard, which is in the entry chunk", () => {
    const folders = readdirSync(pagesDir, { withFileTypes: true })
      .filter((d) => d.isDirectory())
      .map((d) => d.name);
    const withView = folders.filter((f) =>
      readdirSync(join(pagesDir, f)).some((n) => /Page\.tsx$/.test(n)),
    );
    expect(
      withView.filter((f) => f !== "dashboard" && !existsSync(join(pagesDir, f, "page.ts"))),
    ).toEqual([]);
    expect(existsSync(join(pagesDir, "dashboard", "page.ts"))).toBe(false);
    // Suite sub-pages have a page.ts but no view of their own: the suite frame is shared.
    const declared = folders.filter((f) => existsSync(join(pagesDir, f, "page.ts")));
    expect(registeredPages.length).toBe(declared.length);
  });

  it("gives every page a unique id and a unique place", () => {
    const ids = registeredPages.map((p) => p.id);
    expect(new Set(ids).size).toBe(ids.length);
    const places = registeredPages.map((p) => JSON.stringify(p.place));
    expect(new Set(places).size).toBe(places.length);
  });

  it("places each page where the navigation and the suites have room for it", () => {
    const subs = new Set(analysisSections.flatMap((s) => s.subs.map((x) => `${s.id}/${x.id}`)));
    for (const p of registeredPages) {
      if (isSubPlace(p.place)) expect(subs).toContain(`${p.place.section}/${p.place.sub}`);
      if (isTabPlace(p.place))
        expect(suiteBySub(p.place.suite)?.tabs.map((t) => t.id)).toContain(p.place.tab);
      if (isRoutePlace(p.place)) expect(p.place.path).toMatch(/^[a-z][a-z-]*(\/:[a-zA-Z]+)?$/);
    }
  });

  it("resolves every sub-page of the navigation to exactly one of: its page, its planned row", () => {
    const planned = new Set(plannedSubPages.map((p) => p.id));
    for (const s of analysisSections)
      for (const x of s.subs) {
        const built = subPagePage(x.id) !== undefined;
        expect([x.id, built !== planned.has(x.id)]).toEqual([x.id, true]);
      }
    // A suite without a page of its own shows its tabs; a suite tab page needs its suite.
    for (const suite of suites)
      expect(analysisSections.some((s) => s.subs.some((x) => x.id === suite.subId))).toBe(true);
  });

  it("gives every tab of every suite its page, in that tab's place and under a navigation path", () => {
    const subs = new Set(analysisSections.flatMap((s) => s.subs.map((x) => x.id)));
    for (const suite of suites) {
      expect([suite.subId, subs.has(suite.subId)]).toEqual([suite.subId, true]);
      expect(suite.tabs.length).toBeGreaterThan(0);
      expect(new Set(suite.tabs.map((t) => t.id)).size).toBe(suite.tabs.length);
      for (const tab of suite.tabs) {
        const where = `${suite.subId}:${tab.id}`;
        expect([where, suiteTabPage(suite.subId, tab.id)?.place]).toEqual([
          where,
          {
            suite: suite.subId,
            tab: tab.id,
            order: expect.any(Number),
            labelKey: tab.labelKey,
            hintKey: tab.hintKey,
          },
        ]);
      }
      // The row's order is the declared one, and no two tabs claim one position.
      const orders = suite.tabs.map((t) => (t.page.place as { order: number }).order);
      expect([suite.subId, new Set(orders).size]).toEqual([suite.subId, orders.length]);
      expect(orders).toEqual([...orders].sort((a, b) => a - b));
    }
  });

  it("routes every top-level path once, in the route table's own shape", () => {
    const paths = (routes[0].children ?? []).map((r) => (r.index ? "(index)" : r.path));
    expect(new Set(paths).size).toBe(paths.length);
    for (const path of [
      "(index)",
      "import",
      "ea-library",
      "ea-library/:eaId",
      "accounts",
      "trades",
      "analysis",
      "analysis/:section",
      "analysis/:section/:sub",
      "projects",
      "backup",
      "settings",
      "glossary",
      "public-profile",
      "*",
    ])
      expect(paths).toContain(path);
    expect(
      plannedRoutes.filter((r) =>
        registeredPages.some((p) => isRoutePlace(p.place) && p.place.path === r.path),
      ),
    ).toEqual([]);
  });

  // Transforms every page's module, so its time grows with the number of pages.
  it("loads each page's view from its own chunk", { timeout: 180_000 }, async () => {
    for (const p of registeredPages) {
      const view = (await p.load()).default;
      expect([p.id, typeof view]).toEqual([p.id, "function"]);
    }
  });
});

describe("collecting declarations", () => {
  const page = (id: string, place: PageDeclaration["place"]): { page: PageDeclaration } => ({
    page: { id, place, load: () => Promise.resolve({ default: () => null }) },
  });
  const texts = { labelKey: "suites.report_label", hintKey: "suites.report_hint" };

  it("orders the pages by id", () => {
    const got = collectPages({
      "b/page.ts": page("b", { path: "b" }),
      "a/page.ts": page("a", { path: "a" }),
    });
    expect(got.map((p) => p.id)).toEqual(["a", "b"]);
  });

  it.each<[string, Record<string, { page?: PageDeclaration }>, RegExp]>([
    ["a file without a page", { "x/page.ts": {} }, /x\/page.ts declares no page/],
    [
      "a duplicate id",
      { "a/page.ts": page("a", { path: "a" }), "b/page.ts": page("a", { path: "b" }) },
      /page a is declared by a\/page.ts and b\/page.ts/,
    ],
    [
      "two pages on one path",
      { "a/page.ts": page("a", { path: "x" }), "b/page.ts": page("b", { path: "x" }) },
      /a and b both claim path:x/,
    ],
    [
      "two pages in one suite tab",
      {
        "a/page.ts": page("a", { suite: "export", tab: "report", order: 1, ...texts }),
        "b/page.ts": page("b", { suite: "export", tab: "report", order: 2, ...texts }),
      },
      /both claim tab:export:report/,
    ],
  ])("fails on %s", (_, modules, message) => expect(() => collectPages(modules)).toThrow(message));
});

describe("start-up warm-ups", () => {
  it("fetch the chunks the pages ask for, under their route keys", async () => {
    const { startupWarmups } = await import("./preload");
    expect(startupWarmups().map((j) => [j.key, j.priority, j.delayMs])).toEqual([
      ["route:accounts", "normal", 180],
      ["route:import", "critical", 80],
      ["route:analysis:performance", "critical", 80],
    ]);
  });
});

// Every page folder's `page.ts`, gathered at build time. The declarations are small (their views
// load lazily), so the registry stays in the entry chunk while each page is a chunk of its own.
import { createElement, type ComponentType } from "react";
import {
  isRoutePlace,
  isSubPlace,
  isTabPlace,
  type PageDeclaration,
  type PagePlace,
} from "./pageDeclaration";
import type { NavEntry } from "./navEntry";
import { loadPageTexts } from "../i18n";
import { deferredView, type DeferredView } from "../lib/deferredView";

const placeKey = (p: PagePlace): string =>
  isRoutePlace(p) ? `path:${p.path}` : isSubPlace(p) ? `sub:${p.sub}` : `tab:${p.suite}:${p.tab}`;

/**
 * Checks a set of declarations and returns them in a fixed order (by id). Throws on a duplicate
 * id or two pages in one place: a page registered twice would shadow the other silently.
 */
export function collectPages(
  modules: Record<string, { page?: PageDeclaration }>,
): PageDeclaration[] {
  const ids = new Map<string, string>();
  const places = new Map<string, string>();
  const pages: PageDeclaration[] = [];
  for (const [file, mod] of Object.entries(modules)) {
    const page = mod.page;
    if (!page) throw new Error(`${file} declares no page`);
    if (ids.has(page.id))
      throw new Error(`page ${page.id} is declared by ${ids.get(page.id)} and ${file}`);
    const where = placeKey(page.place);
    if (places.has(where))
      throw new Error(`pages ${places.get(where)} and ${page.id} both claim ${where}`);
    ids.set(page.id, file);
    places.set(where, page.id);
    pages.push(page);
  }
  return pages.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
}

// A page's chunk is shown once the texts its folder's page draws are there too.
const declared = import.meta.glob<{ page: PageDeclaration }>("../pages/*/page.ts", { eager: true });
const folderOf = new Map(
  Object.entries(declared).map(([file, m]) => [m.page?.id, file.split("/").at(-2) ?? ""]),
);
export const registeredPages: readonly PageDeclaration[] = collectPages(declared).map((p) => ({
  ...p,
  load: () => Promise.all([p.load(), loadPageTexts(folderOf.get(p.id) ?? "")]).then(([m]) => m),
}));

const bySub = new Map<string, PageDeclaration>();
const byTab = new Map<string, PageDeclaration>();
for (const p of registeredPages) {
  if (isSubPlace(p.place)) bySub.set(p.place.sub, p);
  else if (isTabPlace(p.place)) byTab.set(`${p.place.suite}:${p.place.tab}`, p);
}

/** The analysis sub-pages built in this build, as navigation entries. */
export const builtSubPages: NavEntry[] = registeredPages.flatMap((p) =>
  isSubPlace(p.place)
    ? [
        {
          id: p.place.sub,
          section: p.place.section,
          labelKey: p.place.labelKey,
          hintKey: p.place.hintKey,
        },
      ]
    : [],
);

/** The top-level pages, with the router path each is reached at. */
export const routePages = registeredPages.flatMap((p) =>
  isRoutePlace(p.place) ? [{ path: p.place.path, page: p }] : [],
);

export const subPagePage = (subId: string | undefined): PageDeclaration | undefined =>
  subId === undefined ? undefined : bySub.get(subId);

export const suiteTabPage = (suite: string, tab: string): PageDeclaration | undefined =>
  byTab.get(`${suite}:${tab}`);

export const pageById = (id: string): PageDeclaration | undefined =>
  registeredPages.find((p) => p.id === id);

// What a page's place shows while its code is on the way.
const PagePending = () =>
  createElement("div", { "aria-hidden": "true", "aria-busy": "true", style: { height: "8rem" } });

// One deferred view per page, so every place that shows a page shares its loaded chunk; a page
// whose chunk is in is drawn at once, without suspending.
const views = new Map<string, DeferredView<object>>();
function deferredPage(page: PageDeclaration): DeferredView<object> {
  let view = views.get(page.id);
  if (!view) {
    view = deferredView<object>(() => page.load().then((m) => m.default), PagePending);
    views.set(page.id, view);
  }
  return view;
}

export const pageView = (page: PageDeclaration): ComponentType => deferredPage(page).View;

/** True once a page's chunk is in: showing it then draws its content in the same render. */
export const pageLoaded = (page: PageDeclaration): boolean => deferredPage(page).isLoaded();

/** Fetches a page's chunk; failures are swallowed (the page's own boundary reports them on use). */
export const preloadPage = (page: PageDeclaration | undefined): Promise<void> =>
  page ? deferredPage(page).load() : Promise.resolve();

import { lazy, type ComponentType, type LazyExoticComponent } from "react";

// Lazily loaded page chunks; each loader is also the preload of its chunk.

type Loader = () => Promise<{ default: ComponentType }>;

const named =
  <K extends string>(load: () => Promise<Record<K, ComponentType>>, name: K): Loader =>
  () =>
    load().then((m) => ({ default: m[name] }));

export const pageLoaders = {
  import: named(() => import("../pages/import/ImportPage"), "ImportPage"),
  accounts: named(() => import("../pages/accounts/AccountsPage"), "AccountsPage"),
  performance: named(() => import("../pages/performance/PerformancePage"), "PerformancePage"),
} satisfies Record<string, Loader>;

const cache = new Map<string, LazyExoticComponent<ComponentType>>();
export function lazyPage(key: keyof typeof pageLoaders): LazyExoticComponent<ComponentType> {
  let c = cache.get(key);
  if (!c) {
    c = lazy(pageLoaders[key]);
    cache.set(key, c);
  }
  return c;
}

// Analysis sub-pages built so far, by sub-page id.
export const subPageLoaders: Record<string, keyof typeof pageLoaders> = {
  performance: "performance",
};

export function preloadSubPage(_sectionId: string, subId: string | undefined): Promise<void> {
  const key = subId ? subPageLoaders[subId] : undefined;
  if (!key) return Promise.resolve();
  return pageLoaders[key]().then(
    () => undefined,
    () => undefined,
  );
}

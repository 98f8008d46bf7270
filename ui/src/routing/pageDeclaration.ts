// What a page folder says about itself in its `page.ts`: where the page is reached, how its chunk
// loads and what to fetch ahead of the user. The registry (pageRegistry.ts) gathers them.
import type { ComponentType } from "react";
import type { WarmupPriority } from "./warmupQueue";

/** The analysis packs of the engine a page reads (see warmup/packs.ts). */
export type PackName = "core" | "risk" | "daily" | "strategy" | "psychology" | "portfolio";

/**
 * A tab of a suite: its id in the address fragment, its position in the suite's row of tabs
 * (ascending) and its label and hint, named by literal translation keys.
 */
export interface TabPlace {
  suite: string;
  tab: string;
  order: number;
  labelKey: string;
  hintKey: string;
}

/**
 * Where a page is reached: a top-level path of the router, a sub-page of an analysis section
 * (with its navigation texts, named by literal translation keys), or a tab of a suite.
 */
export type PagePlace =
  { path: string } | { section: string; sub: string; labelKey: string; hintKey: string } | TabPlace;

export interface PageWarmup {
  /** Analysis packs queued when the user heads for the page; an analysis page without any reads the core pack. */
  packs?: PackName[];
  /** The data warm-up path of `warmRoute` that primes what the page reads first. */
  data?: string;
  /**
   * Asks for the page's first data at the change of address, beside its chunk, for the scope the
   * page will show (the page takes the answer in flight).
   */
  ahead?: (scope: {
    accountId?: string;
    projectId?: string;
    filter?: Record<string, unknown>;
  }) => Promise<unknown>;
  /** Fetches the page's chunk at the first idle moment after the frame mounts. */
  startup?: WarmupPriority;
}

export type PageLoader = () => Promise<{ default: ComponentType }>;

export interface PageDeclaration {
  /** Unique among all pages; also names the page's start-up warm-up job. */
  id: string;
  place: PagePlace;
  load: PageLoader;
  warmup?: PageWarmup;
}

/** The loader of a chunk whose view is a named export. */
export const namedView =
  <K extends string>(load: () => Promise<Record<K, ComponentType>>, name: K): PageLoader =>
  () =>
    load().then((m) => ({ default: m[name] }));

export const isRoutePlace = (p: PagePlace): p is { path: string } => "path" in p;
export const isSubPlace = (
  p: PagePlace,
): p is { section: string; sub: string; labelKey: string; hintKey: string } => "sub" in p;
export const isTabPlace = (p: PagePlace): p is TabPlace => "tab" in p;

// What a family of analysis pages hands the page frame: the page's wiring (selection, basis,
// engine state) and its one load, turned into the frame's props in the family's texts.
import type { AnalysisPageFrameProps } from "./AnalysisPageFrame";
import type { AnalysisBasisView, AnalysisScopeView } from "./types";

export interface PageWiring {
  scope: AnalysisScopeView;
  basis: AnalysisBasisView;
  engineReady: boolean;
}

/** A page's one load as its frame reads it. */
export interface PageLoad<T> {
  data: T | null | undefined;
  loading: boolean;
  error: string | null | undefined;
  refreshing?: boolean;
  remoteError?: string | null;
}

export type FrameProps<T> = Omit<AnalysisPageFrameProps<T>, "children">;

/** The frame of a family of pages, from the wiring and the page's load. */
export type PageFrame<T> = (wiring: PageWiring, load: PageLoad<T>) => FrameProps<T>;

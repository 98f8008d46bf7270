// The wiring every analysis page repeats: its selection, the basis its figures stand on, whether
// the engine is ready, its one resource and the frame that shows that resource's states in the
// page's texts. A page declares those pieces and draws its result; the frame does the rest.
import type { ReactNode } from "react";
import {
  AnalysisPageFrame,
  type FrameProps,
  type PageLoad,
  type PageWiring,
} from "../components/analysis";
import { useAnalysisBasis } from "../stores/analysisBasis";
import { useAnalysisScope, type AnalysisScope } from "../stores/analysisScope";
import { useEngineReady } from "../stores/appStore";
import { qualityBasis } from "./qualityBasis";

/** The wiring, with the selection as the store gives it (its currency, its task parameters). */
export function usePageWiring(): PageWiring & { scope: AnalysisScope } {
  const scope = useAnalysisScope();
  const basis = qualityBasis(useAnalysisBasis());
  return { scope, basis, engineReady: useEngineReady() };
}

export interface AnalysisPageDefinition<T, P> {
  /** The page's one resource: a hook, called on every render with the page's props. */
  useLoad: (props: P, wiring: PageWiring) => PageLoad<T>;
  /** A family's `PageFrame`, or one that also reads the page's props. */
  frame: (wiring: PageWiring, load: PageLoad<T>, props: P) => FrameProps<T>;
  render: (data: T, props: P, wiring: PageWiring) => ReactNode;
}

/** A page (or a page's body, given its controls' values as props) from its declared pieces. */
export function analysisPage<T, P extends object = Record<string, never>>(
  definition: AnalysisPageDefinition<T, P>,
): (props: P) => ReactNode {
  return function AnalysisPage(props: P) {
    const wiring = usePageWiring();
    const load = definition.useLoad(props, wiring);
    return (
      <AnalysisPageFrame<T> {...definition.frame(wiring, load, props)}>
        {(data) => definition.render(data, props, wiring)}
      </AnalysisPageFrame>
    );
  };
}

// The causal sizing page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "causal-positioning",
  place: {
    section: "professional",
    sub: "causal-positioning",
    labelKey: "analysis_nav.sub_causal-positioning",
    hintKey: "analysis_nav.sub_causal-positioning_hint",
  },
  load: namedView(() => import("./CausalPositioningPage"), "CausalPositioningPage"),
};

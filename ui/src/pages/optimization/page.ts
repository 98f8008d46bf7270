// The optimisation results page: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "optimization",
  place: {
    section: "simulate",
    sub: "optimization",
    labelKey: "analysis_nav.sub_optimization",
    hintKey: "analysis_nav.sub_optimization_hint",
  },
  load: namedView(() => import("./OptimizationPage"), "OptimizationPage"),
};

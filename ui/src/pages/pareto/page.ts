// The profit concentration page: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "pareto",
  place: {
    section: "behavior",
    sub: "pareto",
    labelKey: "analysis_nav.sub_pareto",
    hintKey: "analysis_nav.sub_pareto_hint",
  },
  load: namedView(() => import("./ParetoConcentrationPage"), "ParetoConcentrationPage"),
  warmup: { packs: [] },
};

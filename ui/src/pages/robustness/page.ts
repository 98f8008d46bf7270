// The robustness page: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "robustness",
  place: {
    section: "simulate",
    sub: "robustness",
    labelKey: "analysis_nav.sub_robustness",
    hintKey: "analysis_nav.sub_robustness_hint",
  },
  load: namedView(() => import("./RobustnessPage"), "RobustnessPage"),
  warmup: { packs: [] },
};

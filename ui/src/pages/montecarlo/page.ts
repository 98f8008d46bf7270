// The Monte Carlo page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "montecarlo",
  place: {
    section: "simulate",
    sub: "montecarlo",
    labelKey: "analysis_nav.sub_montecarlo",
    hintKey: "analysis_nav.sub_montecarlo_hint",
  },
  load: namedView(() => import("./MonteCarloPage"), "MonteCarloPage"),
  warmup: { packs: [] },
};

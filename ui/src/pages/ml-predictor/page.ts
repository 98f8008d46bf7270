// The win-rate tendency page: a sub-page of the portfolio section.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "ml-predictor",
  place: {
    section: "portfolio",
    sub: "ml-predictor",
    labelKey: "analysis_nav.sub_ml-predictor",
    hintKey: "analysis_nav.sub_ml-predictor_hint",
  },
  load: namedView(() => import("./MLPredictorPage"), "MLPredictorPage"),
  warmup: { packs: [] },
};

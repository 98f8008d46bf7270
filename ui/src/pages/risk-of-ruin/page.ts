// The risk-of-ruin page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "risk-of-ruin",
  place: {
    section: "risk",
    sub: "risk-of-ruin",
    labelKey: "analysis_nav.sub_risk-of-ruin",
    hintKey: "analysis_nav.sub_risk-of-ruin_hint",
  },
  load: namedView(() => import("./RiskOfRuinPage"), "RiskOfRuinPage"),
  warmup: { packs: [] },
};

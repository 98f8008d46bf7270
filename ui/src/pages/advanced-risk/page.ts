// The advanced risk page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "advanced-risk",
  place: {
    section: "risk",
    sub: "advanced-risk",
    labelKey: "analysis_nav.sub_advanced-risk",
    hintKey: "analysis_nav.sub_advanced-risk_hint",
  },
  load: namedView(() => import("./AdvancedRiskPage"), "AdvancedRiskPage"),
  warmup: { packs: ["risk"] },
};

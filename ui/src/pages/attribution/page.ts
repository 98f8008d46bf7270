// The performance attribution page: an analysis sub-page of the strategy section.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "attribution",
  place: {
    section: "strategy",
    sub: "attribution",
    labelKey: "analysis_nav.sub_attribution",
    hintKey: "analysis_nav.sub_attribution_hint",
  },
  load: namedView(() => import("./AttributionPage"), "AttributionPage"),
  warmup: { packs: [] },
};

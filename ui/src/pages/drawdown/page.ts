// The drawdown page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "drawdown",
  place: {
    section: "overview",
    sub: "drawdown",
    labelKey: "analysis_nav.sub_drawdown",
    hintKey: "analysis_nav.sub_drawdown_hint",
  },
  load: namedView(() => import("./DrawdownPage"), "DrawdownPage"),
  warmup: { packs: [] },
};

// The account comparison page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "compare",
  place: {
    section: "portfolio",
    sub: "compare",
    labelKey: "analysis_nav.sub_compare",
    hintKey: "analysis_nav.sub_compare_hint",
  },
  load: namedView(() => import("./ComparePage"), "ComparePage"),
  warmup: { packs: [] },
};

// The what-if page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "whatif",
  place: {
    section: "simulate",
    sub: "whatif",
    labelKey: "analysis_nav.sub_whatif",
    hintKey: "analysis_nav.sub_whatif_hint",
  },
  load: namedView(() => import("./WhatIfPage"), "WhatIfPage"),
  warmup: { packs: [] },
};

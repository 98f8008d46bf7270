// The distribution page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "distribution",
  place: {
    section: "overview",
    sub: "distribution",
    labelKey: "analysis_nav.sub_distribution",
    hintKey: "analysis_nav.sub_distribution_hint",
  },
  load: namedView(() => import("./DistributionPage"), "DistributionPage"),
  warmup: { packs: ["core"] },
};

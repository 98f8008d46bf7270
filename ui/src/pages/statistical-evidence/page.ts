// The statistical-evidence page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "statistical-evidence",
  place: {
    section: "professional",
    sub: "statistical-evidence",
    labelKey: "analysis_nav.sub_statistical-evidence",
    hintKey: "analysis_nav.sub_statistical-evidence_hint",
  },
  load: namedView(() => import("./StatisticalEvidencePage"), "StatisticalEvidencePage"),
};

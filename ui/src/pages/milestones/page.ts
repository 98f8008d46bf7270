// The equity milestones: a sub-page of the review section.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "milestones",
  place: {
    section: "review",
    sub: "milestones",
    labelKey: "analysis_nav.sub_milestones",
    hintKey: "analysis_nav.sub_milestones_hint",
  },
  load: namedView(() => import("./EquityMilestonesPage"), "EquityMilestonesPage"),
};

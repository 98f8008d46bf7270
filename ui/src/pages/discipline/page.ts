// The discipline scorecard: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "discipline",
  place: {
    section: "behavior",
    sub: "discipline",
    labelKey: "analysis_nav.sub_discipline",
    hintKey: "analysis_nav.sub_discipline_hint",
  },
  load: namedView(() => import("./DisciplineScorecardPage"), "DisciplineScorecardPage"),
  warmup: { packs: [] },
};

// The smart coach page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "coach",
  place: {
    section: "behavior",
    sub: "coach",
    labelKey: "analysis_nav.sub_coach",
    hintKey: "analysis_nav.sub_coach_hint",
  },
  load: namedView(() => import("./CoachPage"), "CoachPage"),
  warmup: { packs: [] },
};

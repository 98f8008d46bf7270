// The daily behaviour suite: its place in the daily section; its tabs are the pages that name it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-behavior",
  place: {
    section: "daily",
    sub: "behavior",
    labelKey: "analysis_nav.sub_behavior",
    hintKey: "analysis_nav.sub_behavior_hint",
  },
  load: namedView(() => import("./BehaviorSuitePage"), "BehaviorSuitePage"),
  warmup: { packs: ["daily"] },
};

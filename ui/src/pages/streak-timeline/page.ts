// The win/loss streak page: the streak tab of the daily behaviour suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "streak-timeline",
  place: {
    suite: "behavior",
    tab: "streak",
    order: 3,
    labelKey: "suites.streak_label",
    hintKey: "suites.streak_hint",
  },
  load: namedView(() => import("./StreakTimelinePage"), "StreakTimelinePage"),
};

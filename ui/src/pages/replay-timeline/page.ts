// The history replay page: the replay tab of the daily behaviour suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "replay-timeline",
  place: {
    suite: "behavior",
    tab: "replay",
    order: 4,
    labelKey: "suites.replay_label",
    hintKey: "suites.replay_hint",
  },
  load: namedView(() => import("./ReplayTimelinePage"), "ReplayTimelinePage"),
};

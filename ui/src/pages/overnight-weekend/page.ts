// The overnight and weekend tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "overnight-weekend",
  place: {
    suite: "exposure",
    tab: "overnight",
    order: 1,
    labelKey: "suites.overnight_label",
    hintKey: "suites.overnight_hint",
  },
  load: namedView(() => import("./OvernightWeekendPage"), "OvernightWeekendPage"),
};

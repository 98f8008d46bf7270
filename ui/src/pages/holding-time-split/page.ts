// The holding-time tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "holding-time-split",
  place: {
    suite: "execution",
    tab: "holding",
    order: 1,
    labelKey: "suites.holding_label",
    hintKey: "suites.holding_hint",
  },
  load: namedView(() => import("./HoldingTimeSplitPage"), "HoldingTimeSplitPage"),
};

// The holding-time tab: its place, its chunk and its one command, asked for at the click.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";
import { holdingTimeSplit } from "./holdingTimeCall";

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
  // The same call as the page's (the client shares it in flight); the background warm-ups wait
  // until it is in.
  warmup: { ahead: holdingTimeSplit },
};

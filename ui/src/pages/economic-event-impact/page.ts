// The economic-event tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "economic-event-impact",
  place: {
    suite: "exposure",
    tab: "event",
    order: 4,
    labelKey: "suites.event_label",
    hintKey: "suites.event_hint",
  },
  load: namedView(() => import("./EconomicEventImpactPage"), "EconomicEventImpactPage"),
};

// The entry-position tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "entry-price-percentile",
  place: {
    suite: "execution",
    tab: "entry",
    order: 3,
    labelKey: "suites.entry_label",
    hintKey: "suites.entry_hint",
  },
  load: namedView(() => import("./EntryPricePercentilePage"), "EntryPricePercentilePage"),
};

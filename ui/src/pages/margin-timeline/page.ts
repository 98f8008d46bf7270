// The margin-timeline tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "margin-timeline",
  place: {
    suite: "exposure",
    tab: "margin",
    order: 3,
    labelKey: "suites.margin_label",
    hintKey: "suites.margin_hint",
  },
  load: namedView(() => import("./MarginTimelinePage"), "MarginTimelinePage"),
};

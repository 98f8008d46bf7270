// The periodic snapshot: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "periodic-snapshot",
  place: {
    suite: "export",
    tab: "periodic",
    order: 2,
    labelKey: "suites.periodic_label",
    hintKey: "suites.periodic_hint",
  },
  load: namedView(() => import("./PeriodicSnapshotPage"), "PeriodicSnapshotPage"),
};

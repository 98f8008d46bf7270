// The holiday tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "holiday-performance",
  place: {
    suite: "exposure",
    tab: "holiday",
    order: 2,
    labelKey: "suites.holiday_label",
    hintKey: "suites.holiday_hint",
  },
  load: namedView(() => import("./HolidayPerformancePage"), "HolidayPerformancePage"),
};

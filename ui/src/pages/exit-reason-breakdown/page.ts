// The exit-reason tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "exit-reason-breakdown",
  place: {
    suite: "execution",
    tab: "exit",
    order: 2,
    labelKey: "suites.exit_label",
    hintKey: "suites.exit_hint",
  },
  load: namedView(() => import("./ExitReasonBreakdownPage"), "ExitReasonBreakdownPage"),
};

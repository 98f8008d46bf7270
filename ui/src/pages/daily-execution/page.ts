// The daily execution suite: its place in the daily section; its tabs are the pages that name it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "daily-execution",
  place: {
    section: "daily",
    sub: "execution",
    labelKey: "analysis_nav.sub_execution",
    hintKey: "analysis_nav.sub_execution_hint",
  },
  load: namedView(() => import("./ExecutionSuitePage"), "ExecutionSuitePage"),
  warmup: { packs: ["daily"] },
};

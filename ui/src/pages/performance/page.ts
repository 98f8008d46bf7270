// The performance page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "performance",
  place: {
    section: "overview",
    sub: "performance",
    labelKey: "analysis_nav.sub_performance",
    hintKey: "analysis_nav.sub_performance_hint",
  },
  load: namedView(() => import("./PerformancePage"), "PerformancePage"),
  warmup: { packs: ["core"], startup: "critical" },
};

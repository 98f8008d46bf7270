// The time machine: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "time-machine",
  place: {
    section: "review",
    sub: "time-machine",
    labelKey: "analysis_nav.sub_time-machine",
    hintKey: "analysis_nav.sub_time-machine_hint",
  },
  load: namedView(() => import("./TimeMachinePage"), "TimeMachinePage"),
  warmup: { packs: ["daily"] },
};

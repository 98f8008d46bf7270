// The time machine: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";
import { askReplayAhead } from "./replayAhead";

export const page: PageDeclaration = {
  id: "time-machine",
  place: {
    section: "review",
    sub: "time-machine",
    labelKey: "analysis_nav.sub_time-machine",
    hintKey: "analysis_nav.sub_time-machine_hint",
  },
  load: namedView(() => import("./TimeMachinePage"), "TimeMachinePage"),
  // It reads the replay columns, no pack.
  warmup: { packs: [], ahead: askReplayAhead },
};

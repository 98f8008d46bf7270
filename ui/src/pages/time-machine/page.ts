// The time machine: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";
import { chartCode } from "../../components/charts";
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
  // It reads the replay columns, no pack; its chart's code comes beside them.
  warmup: {
    packs: [],
    ahead: (selection) => {
      void chartCode.multiLine();
      return askReplayAhead(selection);
    },
  },
};

// The walk-forward page: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "walkforward",
  place: {
    section: "simulate",
    sub: "walkforward",
    labelKey: "analysis_nav.sub_walkforward",
    hintKey: "analysis_nav.sub_walkforward_hint",
  },
  load: namedView(() => import("./WalkForwardPage"), "WalkForwardPage"),
  warmup: { packs: [] },
};

// The psychology diagnosis page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "psychology",
  place: {
    section: "behavior",
    sub: "psychology",
    labelKey: "analysis_nav.sub_psychology",
    hintKey: "analysis_nav.sub_psychology_hint",
  },
  load: namedView(() => import("./PsychologyPage"), "PsychologyPage"),
  warmup: { packs: ["psychology"] },
};

// The equity-control simulation: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "equity-control",
  place: {
    section: "risk",
    sub: "equity-control",
    labelKey: "analysis_nav.sub_equity-control",
    hintKey: "analysis_nav.sub_equity-control_hint",
  },
  load: namedView(() => import("./EquityControlPage"), "EquityControlPage"),
  warmup: { packs: [] },
};

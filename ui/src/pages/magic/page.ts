// The per-EA (magic number) page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "magic",
  place: {
    section: "strategy",
    sub: "magic",
    labelKey: "analysis_nav.sub_magic",
    hintKey: "analysis_nav.sub_magic_hint",
  },
  load: namedView(() => import("./MagicAnalysisPage"), "MagicAnalysisPage"),
  warmup: { packs: [] },
};

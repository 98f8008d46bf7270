// The symbol deep dive: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "symbol-deep-dive",
  place: {
    section: "portfolio",
    sub: "symbol-deep-dive",
    labelKey: "analysis_nav.sub_symbol-deep-dive",
    hintKey: "analysis_nav.sub_symbol-deep-dive_hint",
  },
  load: namedView(() => import("./SymbolDeepDivePage"), "SymbolDeepDivePage"),
  warmup: { packs: [] },
};

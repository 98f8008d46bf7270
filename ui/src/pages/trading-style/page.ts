// The trading style page: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "trading-style",
  place: {
    section: "behavior",
    sub: "trading-style",
    labelKey: "analysis_nav.sub_trading-style",
    hintKey: "analysis_nav.sub_trading-style_hint",
  },
  load: namedView(() => import("./TradingStylePage"), "TradingStylePage"),
  warmup: { packs: [] },
};

// The lot-size tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "lot-pnl-scatter",
  place: {
    suite: "execution",
    tab: "lot",
    order: 4,
    labelKey: "suites.lot_label",
    hintKey: "suites.lot_hint",
  },
  load: namedView(() => import("./LotPnlScatterPage"), "LotPnlScatterPage"),
};

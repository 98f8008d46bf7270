// The trade list: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "trades",
  place: { path: "trades" },
  load: namedView(() => import("./TradeListPage"), "TradeListPage"),
};

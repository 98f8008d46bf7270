// The accounts page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "accounts",
  place: { path: "accounts" },
  load: namedView(() => import("./AccountsPage"), "AccountsPage"),
  warmup: { startup: "normal" },
};

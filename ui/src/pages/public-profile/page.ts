// The public profile preview and its saved shares: a top-level page.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "public-profile",
  place: { path: "public-profile" },
  load: namedView(() => import("./PublicProfilePage"), "PublicProfilePage"),
};

// The EA library's list: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "ea-library",
  place: { path: "ea-library" },
  load: namedView(() => import("./EaLibraryListPage"), "EaLibraryListPage"),
};

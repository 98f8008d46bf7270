// One EA of the library with its published runs.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "ea-library-detail",
  place: { path: "ea-library/:eaId" },
  load: namedView(() => import("./EaLibraryDetailPage"), "EaLibraryDetailPage"),
};

// The import page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "import",
  place: { path: "import" },
  load: namedView(() => import("./ImportPage"), "ImportPage"),
  warmup: { startup: "critical" },
};

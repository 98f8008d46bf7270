// The projects page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "projects",
  place: { path: "projects" },
  load: namedView(() => import("./ProjectsPage"), "ProjectsPage"),
};

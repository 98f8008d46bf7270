// The compounding projection: the "compounding" tab of the position suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "compounding",
  place: { suite: "position-suite", tab: "compounding" },
  load: namedView(() => import("./CompoundingProjectionPage"), "CompoundingProjectionPage"),
};

// The two way loss page: the whipsaw tab of the daily behaviour suite.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "whipsaw-detect",
  place: { suite: "behavior", tab: "whipsaw" },
  load: namedView(() => import("./WhipsawDetectPage"), "WhipsawDetectPage"),
};

// The holding-time tab: its place and its chunk.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "holding-time-split",
  place: { suite: "execution", tab: "holding" },
  load: namedView(() => import("./HoldingTimeSplitPage"), "HoldingTimeSplitPage"),
};

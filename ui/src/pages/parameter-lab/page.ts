// The parameter lab page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "parameter-lab",
  place: {
    section: "professional",
    sub: "parameter-lab",
    labelKey: "analysis_nav.sub_parameter-lab",
    hintKey: "analysis_nav.sub_parameter-lab_hint",
  },
  load: namedView(() => import("./ParameterLabPage"), "ParameterLabPage"),
};

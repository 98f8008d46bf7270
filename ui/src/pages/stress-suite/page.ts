// The stress suite: scenario stress and parameter stress.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "stress-suite",
  place: {
    section: "risk",
    sub: "stress-suite",
    labelKey: "analysis_nav.sub_stress-suite",
    hintKey: "analysis_nav.sub_stress-suite_hint",
  },
  load: suiteLoader("stress-suite"),
  warmup: { packs: [] },
};

// The report suite: reports, periodic snapshots and backups.
import type { PageDeclaration } from "../../routing/pageDeclaration";
import { suiteLoader } from "../../suites/suiteLoader";

export const page: PageDeclaration = {
  id: "export-suite",
  place: {
    section: "reports",
    sub: "export",
    labelKey: "analysis_nav.sub_export",
    hintKey: "analysis_nav.sub_export_hint",
  },
  load: suiteLoader("export"),
  warmup: { packs: [] },
};

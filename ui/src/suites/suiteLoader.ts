// A suite as the view of its own sub-page: its chunk holds only the suite frame, and each tab
// loads its page's chunk when shown.
import type { PageLoader } from "../routing/pageDeclaration";

export const suiteLoader =
  (sub: string): PageLoader =>
  () =>
    import("./SuiteSubPage").then((m) => ({ default: m.suiteSubPage(sub) }));

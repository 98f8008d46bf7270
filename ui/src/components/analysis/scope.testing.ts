// The selection the kit's tests render under: one account called Demo.
import type { AnalysisScopeView } from "./types";

export const demoScope: AnalysisScopeView = {
  hasScope: true,
  isProject: false,
  label: "Demo",
  accountCount: 1,
  accountId: "a",
};

// The analysis basis as the quality bar reads it: the store's record with its setter narrowed
// to the values the bar's editor writes.
import type { AnalysisBasisView } from "../components/analysis";
import type { AnalysisBasis } from "../stores/analysisBasis";

export const qualityBasis = (basis: AnalysisBasis): AnalysisBasisView => ({
  ...basis,
  setBasis: (values) => basis.setBasis({ ...values }),
});

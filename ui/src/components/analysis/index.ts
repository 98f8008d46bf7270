// The page kit's one entry: pages import its parts from here, not from the files.
export { AnalysisNotice, AnalysisWarningList, type NoticeTone } from "./AnalysisNotice";
export {
  AnalysisLadder,
  AnalysisPageFrame,
  ladderStep,
  type AnalysisPageFrameProps,
  type FrameResource,
  type FrameStep,
  type StateHeights,
} from "./AnalysisPageFrame";
export type { FrameProps, PageFrame, PageLoad, PageWiring } from "./pageFrame";
export { AnalysisQualityBar } from "./AnalysisQualityBar";
export { Button, type ButtonSize, type ButtonVariant } from "./Button";
export { ChartCard } from "./ChartCard";
export {
  DataTable,
  DataTableHead,
  figureColumn,
  textColumn,
  type ColumnAlign,
  type DataColumn,
  type HeadCell,
  type SortState,
} from "./DataTable";
export { dataUrlToBlob, dataUrlToBytes } from "./dataUrl";
export { GlossaryTerm } from "./GlossaryTerm";
export type { GlossarySlug } from "./glossarySlugs";
export { InstantRefreshIndicator } from "./InstantRefreshIndicator";
export { KpiCard, kpiTone, type KpiTone, type KpiVariant } from "./KpiCard";
export { Modal } from "./Modal";
export { PageHeader } from "./PageHeader";
export {
  EmptyState,
  ErrorState,
  LoadingState,
  NoAccountState,
  StateDisplay,
  type StateVariant,
} from "./StateDisplay";
export {
  analysisResourceKey,
  configureAnalysisResource,
  useAnalysisResource,
  type AnalysisResource,
} from "./useAnalysisResource";
export type {
  AnalysisBasisView,
  AnalysisScopeView,
  BasisValues,
  QualityItem,
  QualityLevel,
} from "./types";

// The strategy diagnosis' one entry: each analysis' findings and the panel showing them.
export { diagnoseDegradation } from "./degradation";
export { diagnoseMonteCarlo } from "./monteCarlo";
export { diagnoseRiskOfRuin } from "./riskOfRuin";
export { diagnoseWhatIf } from "./whatIf";
export { StrategyDiagnosisPanel, shownFindings } from "./StrategyDiagnosisPanel";
export { probabilityText, readProbability } from "./readers";
export type { Finding, FindingTone } from "./types";

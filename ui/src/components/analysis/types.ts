// The fields of the analysis scope and basis that the shared components read.

export interface AnalysisScopeView {
  hasScope: boolean;
  isProject: boolean;
  label: string;
  accountCount: number;
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
  [field: string]: unknown;
}

export interface BasisValues {
  initialBalance?: number;
  currency?: string;
  leverage?: number;
  riskPct?: number;
  source?: "default" | "manual" | "imported" | "derived";
}

export interface AnalysisBasisView {
  scopeKey: string;
  initialBalance: number;
  currency: string;
  leverage: number;
  riskPct: number;
  isEstimatedBalance: boolean;
  balanceLabel: string;
  note: string;
  setBasis: (values: BasisValues) => void;
  resetBasis: () => void;
  [field: string]: unknown;
}

export type QualityLevel = "ok" | "estimated" | "missing" | "info";

export interface QualityItem {
  label: string;
  level: QualityLevel;
  detail: string;
}

export type Translate = (key: string, params?: Record<string, unknown>) => string;

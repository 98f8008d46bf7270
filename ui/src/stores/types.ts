// The types the stores share: theme, engine status and progress, the active project.
export type Theme = "light" | "dark" | "system";
export type SidecarStatus = "starting" | "ready" | "stopped" | "error";

export interface SidecarProgress {
  phase: string;
  done: number;
  total: number;
  progress: number;
  bytesPerSecond: number | null;
  message: string;
  updatedAt: number;
}

export interface ActiveProject {
  id: string;
  name: string;
  accountIds: string[];
  dateFrom: string | null;
  dateTo: string | null;
  filter: Record<string, unknown>;
  baseCurrency: string | null;
}

export interface EaContext {
  eaId: string;
  eaName: string;
  runId: string;
  runTitle: string;
  symbol?: string;
  timeframe?: string;
  preview?: boolean;
}

export interface AccountRow {
  id: string;
  name: string;
  broker?: string | null;
  account_no?: string | null;
  currency?: string | null;
  base_currency?: string | null;
  leverage?: number | null;
  source_type?: string | null;
  timezone?: string | null;
  tags?: unknown;
  archived?: boolean | number | null;
  created_at?: string | number | null;
  last_imported_at?: string | number | null;
  note?: string | null;
  analysis_basis?: unknown;
  imported_analysis_basis?: unknown;
  record_kind?: string | null;
  [key: string]: unknown;
}

export interface TaskEntry {
  task_id: string;
  method: string;
  done: number;
  total: number;
  eta_ms: number | null;
  status: "running" | "completed" | "failed";
  error?: string;
}

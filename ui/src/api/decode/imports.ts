// What the engine answers to the import commands: format detection, an import, the CSV repair
// preview. The pages read these members directly; everything else in an answer is passed on.
export interface FormatDetectionReply {
  /** The detected format, or null when no importer recognised the file. */
  source_type: string | null;
  confidence: number;
  file_size: number;
  file_name: string;
  [key: string]: unknown;
}

/** A stored import (a file, a repaired CSV or the sample data). */
export interface ImportReply {
  account_id: string;
  import_id?: string;
  trade_count: number;
  analysis_basis?: unknown;
  [key: string]: unknown;
}

export interface RepairPreviewReply {
  headers: string[];
  sample_rows: unknown[];
  required_fields: string[];
  optional_fields: string[];
  suggested_mapping: Record<string, string | null>;
  message: string;
  confidence: number;
  [key: string]: unknown;
}

/** An undone import: the batch, its account and how many trades went with it. */
export interface UndoImportReply {
  import_id: string;
  account_id: string;
  removed_trades: number;
}

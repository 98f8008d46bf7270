// What the engine answers for optimisation exports: the stored records of imported files and the
// analyses of one file. An analysis that cannot read its columns answers `available: false` with
// the reason in `message`. Object types, so that an answer also reads as a plain record.

export type OptimizationFile = {
  id: string;
  name: string;
  file_path: string;
  n_rows: number;
  /** The parameter columns, in file order. */
  param_columns: string[];
  /** The result columns found, by their key ("profit", "drawdown_pct"…): the file's header. */
  kpi_columns: Record<string, string>;
  created_at: string;
};

export type OptimizationFileList = { items: OptimizationFile[] };

export type OptimizationUnavailable = { available: false; message: string };

/** An import answers the stored record, or why the file cannot serve. */
export type OptimizationLoadReply =
  (OptimizationFile & { available: true }) | OptimizationUnavailable;

type OptimizationView = { param_x: string; param_y: string | null; kpi_field: string };

/** A grid of each parameter pair's best result (null where a pair was never tried), or points. */
export type OptimizationScatterReply =
  | (OptimizationView & {
      available: true;
      n_points: number;
      type: "surface_3d";
      x_vals: number[];
      y_vals: number[];
      z_vals: (number | null)[][];
    })
  | (OptimizationView & {
      available: true;
      n_points: number;
      type: "scatter";
      points: { x: number; y?: number; kpi: number }[];
    })
  | OptimizationUnavailable;

/** The best `top_pct` % of the runs: each parameter's median and quartiles among them. */
export type OptimizationPlateauReply =
  | (OptimizationView & {
      available: true;
      top_pct: number;
      best_kpi: number;
      threshold_kpi: number;
      n_top: number;
      n_total: number;
      center: Record<string, number>;
      spread: Record<string, { p25: number; p75: number }>;
    })
  | OptimizationUnavailable;

export type OverfittingRating =
  "inconclusive" | "severe_overfitting" | "moderate_overfitting" | "mild_overfitting" | "robust";

export type OverfittingScoreReply =
  | {
      available: true;
      is_kpi: string;
      oos_kpi: string;
      n_samples: number;
      avg_is_kpi: number;
      avg_oos_kpi: number;
      degradation_ratio: number | null;
      is_oos_correlation: number | null;
      rating: OverfittingRating;
      advice: string;
    }
  | OptimizationUnavailable;

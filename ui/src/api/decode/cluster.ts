// What the engine answers for trade clustering (k-means and DBSCAN) over five features of each
// trade; trades with a feature that is not a finite number are left out.

export type ClusterFeature = "profit_net" | "duration_hours" | "lots" | "open_hour_utc" | "is_sell";

/** One group: its size and share, its centre in each feature's own units, and its results. */
export type TradeCluster = {
  cluster: number;
  size: number;
  share: number;
  /** Null members for a group left empty. */
  centroid: Record<ClusterFeature, number | null>;
  net_profit: number;
  avg_profit: number | null;
  win_rate: number | null;
};

/** How the features were scaled before grouping: each by its mean and standard deviation. */
export type ClusterScaling = {
  method: "z_score";
  mean: Record<ClusterFeature, number>;
  std: Record<ClusterFeature, number>;
};

/** Too few usable trades (or none) for the grouping asked for. */
export type ClusterUnavailable = {
  available: false;
  unavailable_reason: string;
  trade_count: number;
};

export type KMeansReply =
  | ClusterUnavailable
  | {
      available: true;
      method: "kmeans";
      algorithm: string;
      n_clusters: number;
      seed: number;
      features: ClusterFeature[];
      scaling: ClusterScaling;
      trade_count: number;
      inertia: number;
      iterations: number;
      converged: boolean;
      clusters: TradeCluster[];
    };

export type DbscanReply =
  | ClusterUnavailable
  | {
      available: true;
      method: "dbscan";
      eps: number;
      min_samples: number;
      features: ClusterFeature[];
      scaling: ClusterScaling;
      trade_count: number;
      /** Whether a sample of the trades was grouped in place of all; `sample_size` says how many. */
      sampled: boolean;
      sample_size: number;
      n_clusters: number;
      noise_count: number;
      noise_share: number;
      clusters: TradeCluster[];
    };

// What the back end answers for the EA library: the maker's catalogue as its web service sends it
// (read through the page's own readers), what this computer holds of it, and the runs opened here.

/**
 * The web service's data as it sent it (the list, a detail, view-pack tickets, an analysis). Its
 * shape is the service's, so the page reads it through its own readers, never as typed members.
 */
export type EaLibraryServiceReply = unknown;

/**
 * A list or detail held on this computer: the service's last answer (`payload` as it sent it), or
 * the offline catalogue's page (`source: "catalog"`). A miss says whether an older copy exists.
 */
export type EaLibraryCachedReply =
  | { hit: false; stale?: true; cachedAt?: number }
  | { hit: true; source?: "catalog"; cachedAt: number; ageMs: number; payload: unknown };

/** A run kept on this computer as a read-only account; a column an older table lacks reads empty. */
export type EaCachedRun = {
  run_id: string;
  ea_id: string;
  account_id: string;
  import_id: string;
  dataset_sha256: string;
  title: string;
  ea_name: string;
  symbol: string;
  timeframe: string;
  backtest_from: string | null;
  backtest_to: string | null;
  read_only: boolean;
  cached_at: string;
  last_opened_at: string | null;
  /** The run as the service described it, its dataset's description and its metrics. */
  meta: Record<string, unknown>;
};

/** The kept runs, the last opened first. */
export type EaCachedRunsReply = { runs: EaCachedRun[] };

/** The domains the library's pages may open links on, and the maker's own. */
export type EaLinkDomainsReply = { domains: string[]; siteDomain: string };

/** A run opened for analysis: its account and the basis the import found. */
export type EaOpenedRunReply = {
  run_id: string;
  account_id: string;
  import_id: string;
  analysis_basis: { initialBalance?: number; currency?: string; leverage?: number };
  storage_mode: string;
  remote: boolean;
  read_only: true;
};

/** A remote run stored anew: the opened run and the trades it holds. */
export type EaRegisteredRunReply = EaOpenedRunReply & { trade_count: number };

/** Whether a run still stands at the service; a run it withdrew or lost is dropped here. */
export type EaRevocationCheckReply =
  | { ok: true; runId: string; exists: boolean; revoked: boolean; invalidated: boolean }
  | {
      ok: false;
      runId: string;
      exists: true;
      revoked: false;
      invalidated: false;
      /** The service's HTTP status. */
      status: number;
    };

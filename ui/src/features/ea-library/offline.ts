// EA items and runs rebuilt from the runs the engine keeps on this computer, for when neither
// the web API nor the local caches have anything: grouped by EA, filtered and sorted like the
// online list.
import { t } from "../../i18n";
import { isRec, list, starRating, text, type Filters, type Rec } from "./eaModel";

const rec = (v: unknown): Rec => (isRec(v) ? v : {});

// The first value present under one of the keys: a non-blank text, a number or a boolean.
function pick(keys: string[], ...sources: Rec[]): unknown {
  for (const o of sources)
    for (const k of keys) {
      const v = o[k];
      if (typeof v === "string" ? v.trim() !== "" : typeof v === "number" || typeof v === "boolean")
        return typeof v === "string" ? v.trim() : v;
    }
  return undefined;
}

const distinct = (values: string[]) => [...new Set(values.filter(Boolean))];

function parts(row: Rec) {
  const meta = rec(row.meta);
  const dataset = rec(meta.dataset_meta);
  return { meta, remote: rec(meta.run), dsEa: rec(dataset.ea), dsRun: rec(dataset.run) };
}

function versionHistory(ea: Rec): Rec[] {
  const raw = Array.isArray(ea.versionDetails)
    ? ea.versionDetails
    : Array.isArray(ea.changelog)
      ? ea.changelog
      : [];
  const entries = raw.filter(isRec).map((e) => ({
    ...e,
    items: Array.isArray(e.items) ? e.items.slice(0, 5) : [],
  }));
  if (entries.length) return entries;
  return [
    {
      version: text(ea, "version") || "1.0.0",
      title: t("ea_library.detail.current_review_version"),
      items: [
        t("ea_library.detail.local_sample_saved"),
        t("ea_library.detail.online_unavailable_keep_info"),
      ],
    },
  ];
}

const RATING_KEYS = [
  "starRating",
  "star_rating",
  "ratingStars",
  "rating_stars",
  "rating",
  "ratingScale",
  "rating_scale",
];
const LINK_KEYS = ["coverUrl", "videoUrl", "productUrl", "reviewUrl"];

export function offlineItems(rows: Rec[]): Rec[] {
  const groups = new Map<string, Rec[]>();
  for (const r of rows) {
    const key = text(r, "ea_id") || text(r, "run_id");
    groups.set(key, [...(groups.get(key) ?? []), r]);
  }
  return [...groups.entries()].map(([id, group]) => {
    const first = group[0];
    const { meta, remote, dsEa } = parts(first);
    const from = (...keys: string[]) => pick(keys, dsEa, remote);
    const item: Rec = {
      id,
      name:
        text(dsEa, "name", "nameZh") ||
        text(first, "ea_name") ||
        t("ea_library.detail.local_review_sample"),
      vendor:
        text(dsEa, "vendor", "sourceVendor", "source_vendor") || t("ea_library.status.cached"),
      strategyType: text(dsEa, "strategyType", "strategy_type") || t("ea_library.uncategorized"),
      riskLevel: text(dsEa, "riskLevel", "risk_level") || "medium",
      symbols: distinct(group.map((r) => text(r, "symbol"))),
      timeframes: distinct(group.map((r) => text(r, "timeframe"))),
      platforms: distinct(
        group.map((r) => (text(parts(r).remote, "platform") || "MT4").toUpperCase()),
      ),
      tags: list(dsEa, "tags"),
      publishDate: text(dsEa, "publishDate", "publish_date") || text(first, "cached_at"),
      version: text(dsEa, "version") || "1.0.0",
      versionDetails: versionHistory(dsEa),
      contentStatus: "cached",
      published: false,
      verdict: text(dsEa, "verdict") || t("ea_library.detail.cached_library_unavailable"),
      excerpt: t("ea_library.detail.local_saved"),
      runCount: group.length,
      bestMetrics: rec(meta.metrics),
    };
    for (const k of [...RATING_KEYS, ...LINK_KEYS]) {
      const v = from(k);
      if (v !== undefined) item[k] = v;
    }
    return item;
  });
}

export function offlineRun(row: Rec): Rec {
  const { meta, remote, dsRun } = parts(row);
  const from = (...keys: string[]) => pick(keys, remote, dsRun);
  const run: Rec = {
    ...remote,
    id: text(row, "run_id"),
    eaId: text(row, "ea_id"),
    title:
      text(remote, "title") ||
      text(dsRun, "title") ||
      text(row, "title") ||
      t("ea_library.detail.local_backtest"),
    symbol: text(remote, "symbol") || text(dsRun, "symbol") || text(row, "symbol"),
    timeframe: text(remote, "timeframe") || text(dsRun, "timeframe") || text(row, "timeframe"),
    platform: text(remote, "platform") || text(dsRun, "platform") || "MT4",
    dateFrom: (from("dateFrom", "date_from") as string) || text(row, "backtest_from"),
    dateTo: (from("dateTo", "date_to") as string) || text(row, "backtest_to"),
    publishDate: (from("publishDate", "publish_date") as string) || text(row, "cached_at"),
    contentStatus: "cached",
    published: false,
    datasetSha256: text(row, "dataset_sha256"),
    metrics: isRec(remote.metrics)
      ? remote.metrics
      : isRec(dsRun.metrics)
        ? dsRun.metrics
        : rec(meta.metrics),
  };
  const fields: [string, string[]][] = [
    ["eaVersion", ["eaVersion", "ea_version"]],
    ["terminalVersion", ["terminalVersion", "terminal_version"]],
    ["initialBalance", ["initialBalance", "initial_balance"]],
    ["leverage", ["leverage"]],
    ["spread", ["spread"]],
    ["commission", ["commission"]],
    ["modelingQuality", ["modelingQuality", "modeling_quality"]],
    ["episodeNo", ["episodeNo", "episode_no"]],
    ["videoUrl", ["videoUrl", "video_url"]],
    ["reviewUrl", ["reviewUrl", "review_url"]],
    ["datasetSizeBytes", ["datasetSizeBytes", "dataset_size_bytes"]],
  ];
  for (const [name, keys] of fields) {
    const v = from(...keys);
    if (v !== undefined) run[name] = v;
  }
  for (const k of ["params", "notes"]) {
    const v = remote[k] ?? dsRun[k];
    if (v !== undefined) run[k] = v;
  }
  return run;
}

export function matchesOffline(item: Rec, f: Filters): boolean {
  const q = f.query.trim().toLowerCase();
  const tags = list(item, "tags");
  const has = (k: string, v: string) => !v || list(item, k).includes(v);
  const hay = [
    text(item, "name"),
    text(item, "vendor"),
    text(item, "strategyType"),
    text(item, "verdict"),
    text(item, "excerpt"),
    ...tags,
    ...list(item, "symbols"),
    ...list(item, "timeframes"),
  ]
    .join(" ")
    .toLowerCase();
  return (
    (!f.category || text(item, "strategyType") === f.category || tags.includes(f.category)) &&
    (!f.riskLevel || text(item, "riskLevel") === f.riskLevel) &&
    has("symbols", f.symbol) &&
    has("timeframes", f.timeframe) &&
    (!q || hay.includes(q))
  );
}

const date = (i: Rec) => Date.parse(text(i, "publishDate")) || 0;
const rating = (i: Rec) => starRating(i) ?? 0;
const runs = (i: Rec) => Number(i.runCount) || 0;

export function sortOffline(items: Rec[], sort: string): Rec[] {
  const keys: ((i: Rec) => number)[] =
    sort === "latest"
      ? [date]
      : sort === "rating"
        ? [rating]
        : sort === "runs"
          ? [runs]
          : [(i) => (i.featured === true ? 1 : 0), rating, runs, date];
  return [...items].sort((a, b) => {
    for (const k of keys) {
      const d = k(b) - k(a);
      if (d !== 0) return d;
    }
    return 0;
  });
}

/** The offline items of the cached runs that match a filter state, in its order. */
export const offlineItemsFor = (rows: Rec[], f: Filters): Rec[] =>
  sortOffline(
    offlineItems(rows).filter((i) => matchesOffline(i, f)),
    f.sort,
  );

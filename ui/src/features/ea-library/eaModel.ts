// The EA library's loosely typed catalogue fields, normalised for display, and the local-storage
// caches of the list and the detail.
export type Rec = Record<string, unknown>;

export const LIST_FRESH_MS = 5 * 60_000;
export const DETAIL_FRESH_MS = 10 * 60_000;
export const MAX_AGE_MS = 7 * 24 * 3600_000;
export const PAGE_SIZE = 50;
const KEEP = 20;
const LIST_KEY = "kovra.eaLibrary.listCache.v4";
const DETAIL_KEY = "kovra.eaLibrary.detailCache.v4";

export const CATEGORIES = [
  ["马丁", "martingale"],
  ["网格", "grid"],
  ["对冲", "hedging"],
  ["趋势", "trend"],
  ["头皮", "scalping"],
  ["神经网络", "neural_network"],
  ["套利", "arbitrage"],
  ["水平/等级", "level_grid"],
  ["新闻", "news"],
  ["多货币", "multi_currency"],
  ["多策略", "multi_strategy"],
  ["黄金网格/马丁", "gold_grid_martingale"],
] as const;

export const RISKS = ["low", "medium", "high", "extreme"] as const;
export const SORTS = ["recommended", "latest", "rating", "runs"] as const;
export const STANDARD_PACKAGES = [
  "summary",
  "equity-1k",
  "drawdown",
  "monthly",
  "distribution",
  "sessions",
];

export const isRec = (v: unknown): v is Rec => !!v && typeof v === "object" && !Array.isArray(v);

export function text(o: unknown, ...keys: string[]): string {
  if (!isRec(o)) return "";
  for (const k of keys) {
    const v = o[k];
    if (typeof v === "string" && v.trim()) return v.trim();
  }
  return "";
}

export function list(o: unknown, key: string): string[] {
  const v = isRec(o) ? o[key] : undefined;
  return Array.isArray(v) ? v.filter((x): x is string => typeof x === "string" && !!x.trim()) : [];
}

function num(v: unknown): number | undefined {
  if (typeof v === "number" && Number.isFinite(v)) return v;
  if (typeof v === "string" && v.trim()) {
    const n = Number(v.replace(/,/g, "").trim());
    return Number.isFinite(n) ? n : undefined;
  }
  return undefined;
}

export function firstMetric(metrics: unknown, ...keys: string[]): number | undefined {
  if (!isRec(metrics)) return undefined;
  for (const k of keys) {
    const n = num(metrics[k]);
    if (n !== undefined) return n;
  }
  return undefined;
}

export function displayName(ea: unknown): string {
  const named = text(ea, "displayName", "display_name", "cardTitle", "card_title");
  if (named) return named;
  return text(ea, "name").replace(/\s+v\d+(\.\d+)*([-_]\w+)?$/i, "");
}

const PLACEHOLDER = /^(来源|价格)?(待确认|待确定|unknown|pending|tbd|n\/a)$/i;

export function vendor(ea: unknown): string {
  let v = text(ea, "vendor", "sourceVendor", "source_vendor");
  v = v
    .replace(/[(（]\s*(来源|价格)?(待确认|待确定|unknown|pending|tbd|n\/a)\s*[)）]/gi, "")
    .trim();
  v = v.replace(/\s*[·｜|/,-]\s*(来源|价格)?(待确认|待确定|unknown|pending|tbd|n\/a)$/i, "").trim();
  return PLACEHOLDER.test(v) ? "" : v;
}

export function priceLabel(ea: unknown): string {
  const p = text(ea, "priceLabel", "price_label");
  return /^(待确认|来源待确认|价格待确认|unknown|pending|tbd|n\/a)$/i.test(p) ? "" : p;
}

export function showVersionOnCard(ea: unknown): boolean {
  if (!isRec(ea)) return false;
  const v = ea.showVersionOnCard ?? ea.show_version_on_card;
  if (typeof v === "boolean") return v;
  if (typeof v === "number") return v !== 0;
  return typeof v === "string" && ["1", "true", "yes", "on", "show"].includes(v.toLowerCase());
}

export function starRating(ea: unknown): number | undefined {
  if (!isRec(ea)) return undefined;
  for (const k of ["starRating", "star_rating", "ratingStars", "rating_stars"]) {
    const n = num(ea[k]);
    if (n !== undefined) return Math.min(5, Math.max(0, n));
  }
  const rating = num(ea.rating);
  if (rating === undefined || rating <= 0) return undefined;
  const scale = text(ea, "ratingScale", "rating_scale").toLowerCase();
  let stars = rating;
  if (["score100", "score_100", "percent"].includes(scale)) stars = rating / 20;
  else if (["score10", "score_10"].includes(scale)) stars = rating / 2;
  else if (["legacy_tens", "legacy-tens"].includes(scale) || (rating > 5 && rating <= 50))
    stars = Math.floor(rating / 10);
  else if (rating > 50 && rating <= 100) stars = rating / 20;
  return Math.min(5, Math.max(0, stars));
}

export function categoryCode(value: string): string | undefined {
  return CATEGORIES.find(([zh, code]) => zh === value || code === value.toLowerCase())?.[1];
}

/** Whether a run has a view pack, and the packages a remote open asks for. */
export function hasViewPack(run: Rec): boolean {
  if (run.hasViewPack === true) return true;
  const vp = isRec(run.viewPack) ? run.viewPack : {};
  const sha = typeof vp.manifestSha256 === "string" ? vp.manifestSha256 : "";
  return list(vp, "availablePackages").length > 0 && /^[0-9a-f]{64}$/i.test(sha);
}

export function viewPackPackages(run: Rec): string[] {
  const vp = isRec(run.viewPack) ? run.viewPack : {};
  const available = [...new Set(list(vp, "availablePackages").map((s) => s.trim()))];
  if (available.length === 0) return [...STANDARD_PACKAGES];
  const standard = STANDARD_PACKAGES.filter((p) => available.includes(p));
  return standard.length > 0 ? standard : [available[0]];
}

export function runId(run: Rec): string {
  return text(run, "id", "runId", "run_id");
}

/** The runs of one symbol and one timeframe (an empty choice keeps all). */
export function filterRuns(runs: Rec[], symbol: string, timeframe: string): Rec[] {
  return runs.filter(
    (r) =>
      (!symbol || text(r, "symbol") === symbol) &&
      (!timeframe || text(r, "timeframe") === timeframe),
  );
}

export function sortRuns(runs: Rec[], order: string): Rec[] {
  const date = (r: Rec) => Date.parse(text(r, "dateTo", "date_to")) || 0;
  const metric = (r: Rec, ...k: string[]) => firstMetric(r.metrics, ...k);
  const desc = (a?: number, b?: number) =>
    a === undefined ? (b === undefined ? 0 : 1) : b === undefined ? -1 : b - a;
  const out = [...runs];
  if (order === "date_asc") out.sort((a, b) => date(a) - date(b));
  else if (order === "profit_desc")
    out.sort((a, b) =>
      desc(metric(a, "netProfit", "net_profit"), metric(b, "netProfit", "net_profit")),
    );
  else if (order === "drawdown_asc")
    out.sort((a, b) => {
      const x = metric(a, "maxDrawdownPct", "max_drawdown_pct");
      const y = metric(b, "maxDrawdownPct", "max_drawdown_pct");
      if (x === undefined || y === undefined)
        return (x === undefined ? 1 : 0) - (y === undefined ? 1 : 0);
      return Math.abs(x) - Math.abs(y);
    });
  else if (order === "trades_desc")
    out.sort((a, b) =>
      desc(metric(a, "tradeCount", "trade_count"), metric(b, "tradeCount", "trade_count")),
    );
  else out.sort((a, b) => date(b) - date(a));
  return out;
}

// Local caches: entries older than the maximum age go at every write; the 20 newest stay.
interface Stored<T> {
  entries: Record<string, T & { cachedAt: number }>;
}

function readStore<T>(key: string): Stored<T> {
  try {
    const v = JSON.parse(localStorage.getItem(key) ?? "null");
    return isRec(v) && isRec(v.entries) ? (v as unknown as Stored<T>) : { entries: {} };
  } catch {
    return { entries: {} };
  }
}

function writeStore<T>(key: string, entryKey: string, entry: T & { cachedAt: number }) {
  try {
    const s = readStore<T>(key);
    s.entries[entryKey] = entry;
    const now = Date.now();
    const kept = Object.entries(s.entries)
      .filter(([, e]) => isRec(e) && now - Number(e.cachedAt) <= MAX_AGE_MS)
      .sort((a, b) => Number(b[1].cachedAt) - Number(a[1].cachedAt))
      .slice(0, KEEP);
    localStorage.setItem(key, JSON.stringify({ entries: Object.fromEntries(kept) }));
  } catch {
    // A full or unavailable storage only loses the cache.
  }
}

export interface ListEntry {
  items: Rec[];
  total: number;
  page: number;
  hasMore: boolean;
  filters: Rec;
  canPreview: boolean;
}

export interface Filters {
  query: string;
  category: string;
  riskLevel: string;
  symbol: string;
  timeframe: string;
  sort: string;
  preview: boolean;
}

export const DEFAULT_FILTERS: Filters = {
  query: "",
  category: "",
  riskLevel: "",
  symbol: "",
  timeframe: "",
  sort: "recommended",
  preview: false,
};

export function listKey(f: Filters, page: number): string {
  return JSON.stringify({
    q: f.query.trim(),
    category: f.category,
    riskLevel: f.riskLevel,
    symbol: f.symbol,
    timeframe: f.timeframe,
    sort: f.sort,
    preview: f.preview,
    page,
  });
}

export function readListCache(key: string, maxAge = MAX_AGE_MS) {
  const e = readStore<ListEntry>(LIST_KEY).entries[key];
  return e && Date.now() - e.cachedAt <= maxAge ? e : undefined;
}
export const writeListCache = (key: string, entry: ListEntry) =>
  writeStore(LIST_KEY, key, { ...entry, cachedAt: Date.now() });

export function readDetailCache(eaId: string, maxAge = MAX_AGE_MS) {
  const e = readStore<{ detail: Rec }>(DETAIL_KEY).entries[
    JSON.stringify({ eaId, preview: false })
  ];
  return e && Date.now() - e.cachedAt <= maxAge ? e : undefined;
}
export const writeDetailCache = (eaId: string, detail: Rec) =>
  writeStore(DETAIL_KEY, JSON.stringify({ eaId, preview: false }), {
    detail,
    cachedAt: Date.now(),
  });

/**
 * A stand-in detail while the real one loads: the EA as the newest list-cache entry holding it
 * shows it, without runs.
 */
export function placeholderDetail(eaId: string): Rec | undefined {
  const now = Date.now();
  const entries = Object.values(readStore<ListEntry>(LIST_KEY).entries)
    .filter((e) => isRec(e) && now - Number(e.cachedAt) <= MAX_AGE_MS && Array.isArray(e.items))
    .sort((a, b) => Number(b.cachedAt) - Number(a.cachedAt));
  for (const e of entries) {
    const ea = e.items.find((i) => isRec(i) && String(i.id ?? "") === eaId);
    if (ea) {
      const status = text(ea, "contentStatus");
      return { ea, runs: [], preview: false, canPreview: status !== "" && status !== "publish" };
    }
  }
  return undefined;
}

/** A list or detail reply in the shape the pages read. */
export function listEntry(v: unknown, page: number): ListEntry {
  const r = isRec(v) ? v : {};
  const items = Array.isArray(r.items) ? r.items.filter(isRec) : [];
  const total = Math.max(Number(r.total) || 0, items.length);
  const perPage = Number(r.perPage) || PAGE_SIZE;
  return {
    items,
    total,
    page,
    hasMore: typeof r.hasMore === "boolean" ? r.hasMore : page * perPage < total,
    filters: isRec(r.filters) ? r.filters : {},
    canPreview: r.canPreview === true,
  };
}

export function detailComplete(d: Rec): boolean {
  const ea = isRec(d.ea) ? d.ea : {};
  const count = Number(ea.runCount);
  return !(count > 0) || (Array.isArray(d.runs) && d.runs.length > 0);
}

export const subtitleOf = (ea: unknown): string => text(ea, "cardSubtitle", "card_subtitle");

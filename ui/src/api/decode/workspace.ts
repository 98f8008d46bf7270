// The workspace answers of the engine (backups, journal notes, the trade calendar, anomalies and
// projects), decoded once so the pages read typed records.
import { figureOf, isRecord, recordOf, recordsOf, type Rec } from "./shape";

const textOf = (v: unknown): string => (typeof v === "string" ? v : "");
const textList = (v: unknown): string[] =>
  Array.isArray(v) ? v.filter((x): x is string => typeof x === "string") : [];

export interface BackupEntry {
  name: string;
  path: string;
  size: number;
  createdAt: string;
}

export function decodeBackupList(raw: unknown): BackupEntry[] {
  const list = isRecord(raw) ? (raw.backups ?? raw.items) : raw;
  return recordsOf(list)
    .filter((r) => typeof r.path === "string" && r.path !== "")
    .map((r) => ({
      name: textOf(r.name),
      path: r.path as string,
      size: figureOf(r.size) ?? 0,
      createdAt: textOf(r.created_at),
    }));
}

export interface Note {
  id: string;
  title: string;
  contentMd: string;
  tags: string[];
  updatedAt: string;
}

export function decodeNotes(raw: unknown): Note[] {
  return recordsOf(recordOf(raw).items)
    .filter((r) => r.id !== undefined && r.id !== null)
    .map((r) => ({
      id: String(r.id),
      title: textOf(r.title),
      contentMd: textOf(r.content_md),
      tags: textList(r.tags),
      updatedAt: textOf(r.updated_at),
    }));
}

export interface NoteTemplate {
  id: string;
  name: string;
  content: string;
}

export function decodeNoteTemplates(raw: unknown): NoteTemplate[] {
  return recordsOf(recordOf(raw).templates).map((r) => ({
    id: String(r.id ?? ""),
    name: textOf(r.name),
    content: textOf(r.content),
  }));
}

export interface CalendarDay {
  date: string;
  netProfit: number;
  tradeCount: number;
  winRate: number | null;
  colorClass: string;
}

export interface YearMonth {
  year: number;
  month: number;
}

export interface CalendarMonth {
  days: CalendarDay[];
  months: YearMonth[];
  summary: Rec | null;
}

export function decodeCalendarDaily(raw: unknown): CalendarMonth {
  const r = recordOf(raw);
  return {
    days: recordsOf(r.days)
      .filter((d) => typeof d.date === "string")
      .map((d) => ({
        date: (d.date as string).slice(0, 10),
        netProfit: figureOf(d.net_profit) ?? 0,
        tradeCount: figureOf(d.trade_count) ?? 0,
        winRate: figureOf(d.win_rate),
        colorClass: textOf(d.color_class),
      })),
    months: recordsOf(r.year_month_pairs)
      .map((p) => ({ year: figureOf(p.year) ?? 0, month: figureOf(p.month) ?? 0 }))
      .filter((p) => p.year > 0 && p.month >= 1 && p.month <= 12),
    summary: isRecord(r.summary) ? r.summary : null,
  };
}

export interface CalendarEvent {
  id: number;
  date: string;
  event: string;
  impact: string;
  currency: string;
  notes: string;
}

export interface CalendarEvents {
  available: boolean;
  events: CalendarEvent[];
  message: string;
  eventDays: Rec | null;
  normalDays: Rec | null;
}

export function decodeCalendarEvents(raw: unknown): CalendarEvents {
  const r = recordOf(raw);
  const stats = recordOf(r.stats);
  const eventDays = isRecord(stats.event_days) ? stats.event_days : null;
  const normalDays = isRecord(stats.normal_days) ? stats.normal_days : null;
  return {
    available: r.available === true,
    events: recordsOf(r.events).map((e) => ({
      id: figureOf(e.id) ?? 0,
      date: textOf(e.date).slice(0, 10),
      event: textOf(e.event),
      impact: textOf(e.impact),
      currency: textOf(e.currency),
      notes: textOf(e.notes),
    })),
    message: textOf(r.message),
    eventDays: eventDays && normalDays ? eventDays : null,
    normalDays: eventDays && normalDays ? normalDays : null,
  };
}

export interface DayTrades {
  trades: Rec[];
  summary: Rec | null;
}

export function decodeDayTrades(raw: unknown): DayTrades {
  const r = recordOf(raw);
  return { trades: recordsOf(r.trades), summary: isRecord(r.summary) ? r.summary : null };
}

export interface AnomalySection {
  count: number;
  total: number;
  items: Rec[];
}

export const ANOMALY_SECTIONS = [
  "iqr_profit",
  "zscore_profit",
  "size_jumps",
  "duration_jumps",
] as const;
export type AnomalySectionKey = (typeof ANOMALY_SECTIONS)[number];

export interface AnomalyReport {
  available: boolean;
  sections: Record<AnomalySectionKey, AnomalySection>;
}

export function decodeAnomalies(raw: unknown): AnomalyReport {
  const r = recordOf(raw);
  const sections = {} as Record<AnomalySectionKey, AnomalySection>;
  for (const key of ANOMALY_SECTIONS) {
    const s = recordOf(r[key]);
    const list = Array.isArray(s.outliers) ? s.outliers : s.jumps;
    sections[key] = {
      count: figureOf(s.count) ?? 0,
      total: figureOf(s.total) ?? 0,
      items: recordsOf(list),
    };
  }
  return { available: r.available === true, sections };
}

export interface ProjectRecord {
  id: string;
  name: string;
  accountIds: string[];
  dateFrom: string | null;
  dateTo: string | null;
  baseCurrency: string;
  filter: Rec;
  notesMd: string;
  updatedAt: string;
  raw: Rec;
}

export function decodeProjects(raw: unknown): ProjectRecord[] {
  const list = isRecord(raw) ? (raw.items ?? raw.projects) : raw;
  return recordsOf(list)
    .filter((r) => r.id !== undefined && r.id !== null)
    .map(decodeProject);
}

export function decodeProject(r: Rec): ProjectRecord {
  const nullableText = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);
  return {
    id: String(r.id),
    name: textOf(r.name),
    accountIds: textList(r.account_ids),
    dateFrom: nullableText(r.date_from),
    dateTo: nullableText(r.date_to),
    baseCurrency: textOf(r.base_currency),
    filter: recordOf(r.filter),
    notesMd: textOf(r.notes_md),
    updatedAt: textOf(r.updated_at),
    raw: r,
  };
}

// What the engine answers, before decoding.

export interface BackupEntryReply {
  name: string;
  path: string;
  size: number;
  created_at: string;
}
/** The backups, newest first (older engines wrapped them as `backups` or `items`). */
export type BackupListReply = BackupEntryReply[] | { backups?: unknown; items?: unknown };
/** A restore: the note shown to the user about the data it kept aside. */
export interface BackupRestoreReply {
  note: string;
  [key: string]: unknown;
}
export interface NoteReply {
  id: string;
  title: string;
  content_md: string;
  tags: string[];
  updated_at: string;
  [key: string]: unknown;
}
export interface NoteListReply {
  items: NoteReply[];
  total: number;
}
export interface NoteTemplatesReply {
  templates: { id: string; name: string; content: string }[];
}
export interface CalendarDailyReply {
  days: Rec[];
  year_month_pairs?: Rec[];
  summary?: Rec;
  [key: string]: unknown;
}
/** A recorded economic event, as added: the members its decoded form reads, and the rest. */
export type CalendarEventReply = CalendarEvent & { [key: string]: unknown };
export interface CalendarEventsReply {
  available: boolean;
  events: Rec[];
  message?: string;
  stats?: Rec;
  [key: string]: unknown;
}
export interface DayTradesReply {
  trades: Rec[];
  summary?: Rec;
  [key: string]: unknown;
}
/** The anomaly sections by name, each with its `count`, `total` and `items`. */
export interface AnomaliesReply {
  available?: boolean;
  [section: string]: unknown;
}
/** A project record as stored (members by name). */
export type ProjectReply = Rec;
export type ProjectListReply = Rec[];

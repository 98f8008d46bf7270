// The trade list: the selection's trades, narrowed by the page's own filters, with their tags
// editable in place.
import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import {
  AnalysisQualityBar,
  DataTableHead,
  ErrorState,
  PageHeader,
  StateDisplay,
} from "../../components/analysis";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { formatCurrency, signClass } from "../../lib/format";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import {
  NO_NARROWING,
  cleanTag,
  isNarrowed,
  listView,
  lotsText,
  pageCount,
  pipsText,
  requestFilter,
  sideText,
  timeText,
  tradeColumns,
  tradeScopeKey,
  MAX_SYMBOL_LENGTH,
  MAX_TAG_LENGTH,
  type NarrowFilter,
  type SortColumn,
  type SortState,
  type TradeRow,
} from "./tradeListModel";
import { useScopeSymbols } from "./useScopeSymbols";
import { useTradeList } from "./useTradeList";
import { rowWindow } from "./virtualWindow";

const ROW_HEIGHT = 36;
const VIEWPORT_HEIGHT = 640;
const SYMBOL_DELAY_MS = 400;

const gainClass = (v: unknown) => signClass(v);

function FilterBar({
  narrow,
  symbols,
  onChange,
}: {
  narrow: NarrowFilter;
  symbols: string[];
  onChange: (n: NarrowFilter) => void;
}) {
  const [symbol, setSymbol] = useState(narrow.symbol);
  useEffect(() => {
    if (symbol === narrow.symbol) return;
    const timer = window.setTimeout(() => onChange({ ...narrow, symbol }), SYMBOL_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [symbol, narrow, onChange]);
  return (
    <div className="flex flex-wrap items-end gap-3" data-testid="trade-filter">
      <label className="flex flex-col gap-1 text-xs text-text-muted">
        {t("trades.filter_symbol")}
        <input
          className="kv-input w-40 rounded-md border border-border-subtle bg-bg-surface px-2 py-1 text-sm text-text-primary"
          value={symbol}
          maxLength={MAX_SYMBOL_LENGTH}
          placeholder={t("trades.filter_symbol_hint")}
          list="trade-filter-symbols"
          data-testid="trade-filter-symbol"
          onChange={(e) => setSymbol(e.target.value)}
        />
        <datalist id="trade-filter-symbols">
          {symbols.map((s) => (
            <option key={s} value={s} />
          ))}
        </datalist>
      </label>
      <label className="flex flex-col gap-1 text-xs text-text-muted">
        {t("trades.side")}
        <select
          className="rounded-md border border-border-subtle bg-bg-surface px-2 py-1 text-sm text-text-primary"
          value={narrow.side}
          data-testid="trade-filter-side"
          onChange={(e) => onChange({ ...narrow, side: e.target.value as NarrowFilter["side"] })}
        >
          <option value="">{t("trades.filter_all_sides")}</option>
          <option value="buy">{t("trades.buy")}</option>
          <option value="sell">{t("trades.sell")}</option>
        </select>
      </label>
      {isNarrowed(narrow) && (
        <button
          type="button"
          className="rounded-md border border-border-subtle px-2 py-1 text-xs hover:bg-bg-hover"
          onClick={() => {
            setSymbol("");
            onChange(NO_NARROWING);
          }}
        >
          {t("trades.filter_clear")}
        </button>
      )}
    </div>
  );
}

function TagCell({ trade, onSaved }: { trade: TradeRow; onSaved: (t: TradeRow) => void }) {
  const current = typeof trade.tag === "string" ? trade.tag : "";
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(current);
  const [saving, setSaving] = useState(false);
  const save = async () => {
    const tag = cleanTag(text);
    setEditing(false);
    if (tag === current) return;
    setSaving(true);
    try {
      const updated = (await commandApi.updateTradeTag(Number(trade.id), tag)) as TradeRow;
      onSaved(updated && typeof updated === "object" ? updated : { ...trade, tag });
      toast.success(t("trades.tag_saved"));
    } catch (e) {
      toast.error(t("trades.tag_failed", { err: errorText(e) }));
    } finally {
      setSaving(false);
    }
  };
  const onKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "Enter") void save();
    if (e.key === "Escape") {
      setText(current);
      setEditing(false);
    }
  };
  if (editing)
    return (
      <input
        autoFocus
        className="w-32 rounded border border-accent bg-bg-surface px-1 py-0.5 text-xs"
        value={text}
        maxLength={MAX_TAG_LENGTH}
        aria-label={t("trades.tag_edit")}
        data-testid="trade-tag-input"
        onChange={(e) => setText(e.target.value)}
        onKeyDown={onKey}
        onBlur={() => void save()}
      />
    );
  return (
    <button
      type="button"
      disabled={saving}
      title={t("trades.tag_edit")}
      data-testid="trade-tag"
      className={`max-w-[10rem] truncate rounded px-1.5 py-0.5 text-xs ${current ? "bg-accent/10 text-accent" : "text-text-muted hover:bg-bg-hover"}`}
      onClick={() => {
        setText(current);
        setEditing(true);
      }}
    >
      {current || t("trades.tag_add")}
    </button>
  );
}

function TradeTable({
  rows,
  sort,
  onSort,
  onSaved,
}: {
  rows: TradeRow[];
  sort: SortState;
  onSort: (c: SortColumn) => void;
  onSaved: (t: TradeRow) => void;
}) {
  const [scrollTop, setScrollTop] = useState(0);
  const box = useRef<HTMLDivElement>(null);
  const [viewport, setViewport] = useState(VIEWPORT_HEIGHT);
  useEffect(() => {
    const el = box.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const ro = new ResizeObserver(() => setViewport(el.clientHeight || VIEWPORT_HEIGHT));
    ro.observe(el);
    return () => ro.disconnect();
  }, []);
  // A new page starts at its top.
  useEffect(() => {
    box.current?.scrollTo?.({ top: 0 });
    setScrollTop(0);
  }, [rows]);
  const win = rowWindow({
    scrollTop,
    viewportHeight: viewport,
    rowHeight: ROW_HEIGHT,
    count: rows.length,
  });
  const cols = tradeColumns(t);
  return (
    <div
      ref={box}
      className="overflow-auto rounded-lg border border-border-subtle"
      style={{ maxHeight: VIEWPORT_HEIGHT }}
      onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)}
      data-testid="trade-table"
    >
      <table className="w-full text-sm">
        <DataTableHead
          className="sticky top-0 z-10 bg-bg-elevated text-xs text-text-muted"
          cellClassName="px-3 py-2 font-medium whitespace-nowrap"
          columns={cols.map((c) => ({
            key: c.sort ?? c.id,
            label: c.label,
            align: c.align === "right" ? "right" : "left",
            sortable: Boolean(c.sort),
            attrs: { "data-col": c.id },
          }))}
          sort={sort.column ? { key: sort.column, dir: sort.direction } : null}
          onSort={(key) => onSort(key as NonNullable<(typeof cols)[number]["sort"]>)}
        />
        <tbody>
          {win.padTop > 0 && <tr aria-hidden="true" style={{ height: win.padTop }} />}
          {rows.slice(win.start, win.end).map((r) => (
            <tr
              key={String(r.id)}
              data-trade-id={String(r.id)}
              className="border-t border-border-subtle hover:bg-bg-hover"
              style={{ height: ROW_HEIGHT }}
            >
              <td className="px-3 font-mono text-xs" data-cell="ticket">
                {String(r.ticket ?? "")}
              </td>
              <td className="px-3" data-cell="symbol">
                {String(r.symbol ?? "")}
              </td>
              <td className={`px-3 ${r.side === "buy" ? "text-success" : "text-danger"}`}>
                {sideText(r.side, t)}
              </td>
              <td className="px-3 text-right font-mono" data-cell="lots">
                {lotsText(r.lots)}
              </td>
              <td className="px-3 font-mono text-xs whitespace-nowrap">
                {timeText(r.open_time_utc)}
              </td>
              <td className="px-3 font-mono text-xs whitespace-nowrap" data-cell="close">
                {timeText(r.close_time_utc)}
              </td>
              <td className={`px-3 text-right font-mono ${gainClass(r.pips)}`}>
                {pipsText(r.pips)}
              </td>
              <td
                className={`px-3 text-right font-mono ${gainClass(r.profit_net)}`}
                data-cell="profit"
              >
                {formatCurrency(r.profit_net)}
              </td>
              <td className="px-3">
                <TagCell
                  key={`${String(r.id)}:${String(r.tag ?? "")}`}
                  trade={r}
                  onSaved={onSaved}
                />
              </td>
            </tr>
          ))}
          {win.padBottom > 0 && <tr aria-hidden="true" style={{ height: win.padBottom }} />}
        </tbody>
      </table>
    </div>
  );
}

// The line saying the rows are being refreshed keeps its place when hidden: were it added and
// taken away, the table would jump by a line under a pointer aiming at a row.
export function RefreshNote({ refreshing }: { refreshing: boolean }) {
  return (
    <p
      className={`text-xs text-text-muted ${refreshing ? "" : "invisible"}`}
      role="status"
      aria-hidden={!refreshing}
      data-testid="trade-refreshing"
    >
      {t("trades.refreshing_detail")}
    </p>
  );
}

function Pager({
  page,
  pages,
  onPage,
}: {
  page: number;
  pages: number;
  onPage: (p: number) => void;
}) {
  if (pages <= 1) return null;
  const btn =
    "rounded-md border border-border-subtle px-3 py-1 text-sm hover:bg-bg-hover disabled:opacity-40";
  return (
    <div className="flex items-center justify-center gap-3" data-testid="trade-pager">
      <button type="button" className={btn} disabled={page <= 1} onClick={() => onPage(page - 1)}>
        {t("trades.prev_page")}
      </button>
      <span className="font-mono text-sm" data-testid="trade-page">
        {page} / {pages}
      </span>
      <button
        type="button"
        className={btn}
        disabled={page >= pages}
        onClick={() => onPage(page + 1)}
      >
        {t("trades.next_page")}
      </button>
    </div>
  );
}

export function TradeListPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [narrow, setNarrow] = useState<NarrowFilter>(NO_NARROWING);
  const symbols = useScopeSymbols(scope);
  const filter = useMemo(
    () => requestFilter(scope.filter, narrow, symbols),
    [scope.filter, narrow, symbols],
  );
  const scopeKey = tradeScopeKey(scope.projectId, scope.accountId, filter);
  const list = useTradeList({
    hasScope: scope.hasScope,
    scopeKey,
    accountId: scope.accountId,
    projectId: scope.projectId,
    filter,
  });
  const view = listView({
    hasScope: scope.hasScope,
    loading: list.loading,
    error: list.error,
    rowCount: list.rows.length,
    narrowed: isNarrowed(narrow),
  });
  const pages = pageCount(list.total);
  const description = scope.hasScope
    ? t(scope.isProject ? "trades.scope_project" : "trades.scope_account", { label: scope.label })
    : undefined;
  return (
    <div className="space-y-4" data-testid="trade-list-page" data-view={view}>
      <PageHeader
        title={t("trades.title")}
        description={description}
        badge={
          <span
            className="rounded-full bg-bg-elevated px-2 py-0.5 text-xs text-text-muted"
            data-testid="trade-count"
          >
            {t("trades.count_badge", { count: list.total })}
          </span>
        }
      />
      {scope.hasScope && (
        <AnalysisQualityBar
          scope={scope}
          basis={qualityBasis(basis)}
          items={[
            {
              label: t("trades.quality_label"),
              level: "ok",
              detail: t(scope.filter ? "trades.quality_detail_filtered" : "trades.quality_detail"),
            },
          ]}
        />
      )}
      {scope.hasScope && <FilterBar narrow={narrow} symbols={symbols} onChange={setNarrow} />}
      {view === "no-scope" && (
        <StateDisplay
          variant="no-account"
          title={t("trades.no_scope_title")}
          description={t("trades.no_scope_desc")}
          height={400}
        />
      )}
      {view === "syncing" && (
        <div className="space-y-2" role="status">
          <p className="text-sm text-text-muted">{t("trades.syncing_detail")}</p>
          {Array.from({ length: 8 }, (_, i) => (
            <div key={i} className="skeleton h-8 rounded-md" />
          ))}
        </div>
      )}
      {view === "error" && (
        <ErrorState title={t("trades.load_failed")} description={list.error ?? undefined} />
      )}
      {view === "empty" && (
        <StateDisplay
          variant="empty"
          title={t("trades.empty_title")}
          description={t("trades.empty_desc")}
          height={400}
        />
      )}
      {view === "no-match" && (
        <StateDisplay
          variant="empty"
          title={t("trades.filter_empty_title")}
          description={t("trades.filter_empty_desc")}
          height={400}
        />
      )}
      {view === "rows" && (
        <>
          {list.error && (
            <div
              className="rounded-md border border-warning/40 bg-warning/10 px-3 py-2 text-sm text-warning"
              role="alert"
            >
              {t("trades.cached_warning")}
            </div>
          )}
          {!list.error && <RefreshNote refreshing={list.loading} />}
          <TradeTable
            rows={list.rows}
            sort={list.sort}
            onSort={list.sortBy}
            onSaved={list.updateTrade}
          />
          <Pager page={list.page} pages={pages} onPage={list.setPage} />
        </>
      )}
    </div>
  );
}

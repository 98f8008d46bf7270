// The analysis pages' tables: one header row with sortable columns, cells formatted through the
// shared formatters, and "—" for a value the data does not hold.
import { useMemo, useState, type HTMLAttributes, type ReactNode } from "react";
import { formatCell } from "../../lib/format";
import { cx } from "./cx";

export type ColumnAlign = "left" | "right" | "center";
export type SortDirection = "asc" | "desc";
export interface SortState {
  key: string;
  dir: SortDirection;
}

/** A header cell: what `DataTableHead` draws for one column. */
export interface HeadCell {
  key?: string;
  label: ReactNode;
  align?: ColumnAlign;
  title?: string;
  className?: string;
  /** Set when the column can be sorted (the table then passes `sort` and `onSort`). */
  sortable?: boolean;
  /** Markers of the header cell (data-* attributes that tests and styles find it by). */
  attrs?: Record<`data-${string}`, string>;
}

export interface DataColumn<R> extends HeadCell {
  key: string;
  /** The cell's raw value: what the column sorts by and, without `render`, what it shows. */
  value?: (row: R, index: number) => unknown;
  /** Text of the raw value; missing and non-finite values show "—" whatever the formatter. */
  format?: (value: unknown) => string;
  /** The cell's content when it is more than text (links, badges, several lines). */
  render?: (row: R, index: number) => ReactNode;
  cellClassName?: string | ((row: R, index: number) => string);
}

/** A text column: its label and the value it shows and sorts by. */
export function textColumn<R>(
  key: string,
  label: ReactNode,
  value: (row: R, index: number) => unknown,
  extra: Partial<DataColumn<R>> = {},
): DataColumn<R> {
  return { key, label, value, ...extra };
}

/** A figure column: right-aligned, monospaced, its value through `format`. */
export function figureColumn<R>(
  key: string,
  label: ReactNode,
  value: (row: R, index: number) => unknown,
  format?: (value: unknown) => string,
  extra: Partial<DataColumn<R>> = {},
): DataColumn<R> {
  const tone = extra.cellClassName;
  return {
    key,
    label,
    value,
    format,
    align: "right",
    ...extra,
    cellClassName:
      typeof tone === "function"
        ? (row, i) => `font-mono ${tone(row, i)}`
        : `font-mono${tone ? ` ${tone}` : ""}`,
  };
}

const ALIGN: Record<ColumnAlign, string> = {
  left: "text-left",
  right: "text-right",
  center: "text-center",
};

export const isMissing = (v: unknown): boolean =>
  v === null || v === undefined || (typeof v === "number" && !Number.isFinite(v));

/** The text of a cell: "—" for a missing value, else the column's formatter or the default one. */
export function cellText<R>(column: DataColumn<R>, row: R, index: number): string {
  const raw = column.value?.(row, index);
  if (isMissing(raw)) return "—";
  return (column.format ?? formatCell)(raw);
}

function compareValues(a: unknown, b: unknown): number {
  if (typeof a === "number" && typeof b === "number") return a - b;
  if (typeof a === "boolean" && typeof b === "boolean") return Number(a) - Number(b);
  return String(a).localeCompare(String(b), undefined, { numeric: true });
}

/**
 * The rows in the order of `sort`; missing values go last in both directions, and rows that
 * compare equal keep their order. Without a sort (or for an unknown column) the given order.
 */
export function sortRows<R>(
  rows: readonly R[],
  columns: readonly DataColumn<R>[],
  sort: SortState | null,
): R[] {
  const column = sort ? columns.find((c) => c.key === sort.key) : undefined;
  if (!sort || !column?.value) return [...rows];
  const read = column.value;
  const sign = sort.dir === "asc" ? 1 : -1;
  return rows
    .map((row, index) => ({ row, index, v: read(row, index) }))
    .sort((x, y) => {
      const xm = isMissing(x.v);
      const ym = isMissing(y.v);
      if (xm || ym) return xm === ym ? x.index - y.index : xm ? 1 : -1;
      return sign * compareValues(x.v, y.v) || x.index - y.index;
    })
    .map((e) => e.row);
}

/** A click on a column: descending first, then ascending, then the table's own order again. */
export function nextSort(current: SortState | null, key: string): SortState | null {
  if (!current || current.key !== key) return { key, dir: "desc" };
  return current.dir === "desc" ? { key, dir: "asc" } : null;
}

export interface DataTableHeadProps {
  columns: readonly HeadCell[];
  /** Classes of the header row; muted text unless given. */
  className?: string;
  /** Classes of every header cell before its alignment. */
  cellClassName?: string;
  sort?: SortState | null;
  onSort?: (key: string) => void;
}

export function DataTableHead({
  columns,
  className = "text-text-muted",
  cellClassName = "py-1 font-normal",
  sort = null,
  onSort,
}: DataTableHeadProps) {
  return (
    <thead className={className}>
      <tr>
        {columns.map((c, i) => {
          const key = c.key ?? String(i);
          const sorted = sort?.key === key ? sort.dir : null;
          const canSort = Boolean(c.sortable && onSort);
          return (
            <th
              key={key}
              scope="col"
              title={c.title}
              {...c.attrs}
              aria-sort={
                sorted === "asc" ? "ascending" : sorted === "desc" ? "descending" : undefined
              }
              className={cx(cellClassName, ALIGN[c.align ?? "left"], c.className)}
            >
              {canSort ? (
                <button
                  type="button"
                  className="kv-sort inline-flex items-center gap-0.5 hover:text-text-primary"
                  data-sort-key={key}
                  onClick={() => onSort?.(key)}
                >
                  {c.label}
                  {sorted ? <span aria-hidden="true">{sorted === "asc" ? "▲" : "▼"}</span> : null}
                </button>
              ) : (
                c.label
              )}
            </th>
          );
        })}
      </tr>
    </thead>
  );
}

export interface DataTableProps<R> {
  columns: readonly DataColumn<R>[];
  rows: readonly R[];
  rowKey: (row: R, index: number) => string | number;
  className?: string;
  headClassName?: string;
  headCellClassName?: string;
  /** Classes of every body cell before its alignment and its column's own. */
  cellClassName?: string;
  rowClassName?: string | ((row: R, index: number) => string);
  /** Extra attributes of a body row (data-* markers, a click handler). */
  rowProps?: (row: R, index: number) => HTMLAttributes<HTMLTableRowElement>;
  /** Columns with a `value` sort on a header click unless this is false. */
  sortable?: boolean;
  initialSort?: SortState | null;
  testId?: string;
}

export function DataTable<R>({
  columns,
  rows,
  rowKey,
  className = "w-full text-xs",
  headClassName,
  headCellClassName,
  cellClassName = "py-1",
  rowClassName = "border-t border-border-subtle",
  rowProps,
  sortable = true,
  initialSort = null,
  testId,
}: DataTableProps<R>) {
  const [sort, setSort] = useState<SortState | null>(initialSort);
  const shown = useMemo(() => sortRows(rows, columns, sort), [rows, columns, sort]);
  const head = columns.map((c) => ({
    ...c,
    sortable: sortable && c.sortable !== false && Boolean(c.value),
  }));
  return (
    <table className={className} data-testid={testId}>
      <DataTableHead
        columns={head}
        className={headClassName}
        cellClassName={headCellClassName}
        sort={sort}
        onSort={(key) => setSort((s) => nextSort(s, key))}
      />
      <tbody>
        {shown.map((row, i) => (
          <tr
            key={rowKey(row, i)}
            className={typeof rowClassName === "function" ? rowClassName(row, i) : rowClassName}
            {...rowProps?.(row, i)}
          >
            {columns.map((c) => (
              <td
                key={c.key}
                className={cx(
                  cellClassName,
                  c.align && c.align !== "left" ? ALIGN[c.align] : undefined,
                  typeof c.cellClassName === "function" ? c.cellClassName(row, i) : c.cellClassName,
                )}
              >
                {c.render ? c.render(row, i) : cellText(c, row, i)}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

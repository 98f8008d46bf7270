// Which rows of a long list are drawn: only those in the scrolled viewport and a few around it,
// with the height of the rows left out above and below, so that the number of rows in the document
// stays bounded however many the list holds.

export interface WindowInput {
  scrollTop: number;
  viewportHeight: number;
  rowHeight: number;
  count: number;
  overscan?: number;
}

export interface RowWindow {
  start: number; // first drawn row
  end: number; // one past the last drawn row
  padTop: number; // pixels of the rows above the window
  padBottom: number; // pixels of the rows below it
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));
const finite = (v: number, fallback: number) => (Number.isFinite(v) ? v : fallback);

export function rowWindow({
  scrollTop,
  viewportHeight,
  rowHeight,
  count,
  overscan = 6,
}: WindowInput): RowWindow {
  const n = Math.max(0, Math.floor(finite(count, 0)));
  const h = Math.max(1, finite(rowHeight, 1));
  const top = Math.max(0, finite(scrollTop, 0));
  const view = Math.max(0, finite(viewportHeight, 0));
  const start = clamp(Math.floor(top / h) - overscan, 0, n);
  const end = clamp(Math.ceil((top + view) / h) + overscan, start, n);
  return { start, end, padTop: start * h, padBottom: (n - end) * h };
}

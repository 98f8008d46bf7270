// The backup page's pure rules: the size text of a byte count, the time column, and which account
// and project stay selected once a restored workspace has been read back.
import { projectFromRow } from "../../stores/appStore";
import type { AccountRow, ActiveProject } from "../../stores/types";
import type { Rec } from "../../api/decode/shape";

import { formatFixed } from "../../lib/format";
const KB = 1024;
const MB = KB * KB;
const GB = MB * KB;

export function sizeText(n: number): string {
  if (n < KB) return `${n} B`;
  if (n < MB) return `${formatFixed(n / KB, 1)} KB`;
  if (n < GB) return `${formatFixed(n / MB, 1)} MB`;
  return `${formatFixed(n / GB, 2)} GB`;
}

/** The first 19 characters of a stored time with the "T" turned into a blank. */
export const stampText = (iso: string, length = 19): string =>
  iso.slice(0, length).replace("T", " ");

export interface Selection {
  activeProject: ActiveProject | null;
  activeAccountId: string | null;
}

// An active project still present keeps the scope (refreshed from its new record) and clears the
// account; otherwise the project goes and the account stays when it still exists, else the first.
export function selectionAfterRestore(
  before: Selection,
  accounts: readonly AccountRow[],
  projects: readonly Rec[],
): Selection {
  const kept = before.activeProject
    ? projects.find((p) => String(p.id) === before.activeProject!.id)
    : undefined;
  if (kept) return { activeProject: projectFromRow(kept), activeAccountId: null };
  const stays =
    before.activeAccountId !== null && accounts.some((a) => a.id === before.activeAccountId);
  return {
    activeProject: null,
    activeAccountId: stays ? before.activeAccountId : (accounts[0]?.id ?? null),
  };
}

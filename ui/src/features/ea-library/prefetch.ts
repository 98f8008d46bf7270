// Details of the EAs a list shows, fetched into the local detail cache a moment after the list
// appears, so that opening one paints at once. Each EA is fetched at most once per list.
import { commandApi } from "../../api/commandApi";
import {
  DETAIL_FRESH_MS,
  detailComplete,
  isRec,
  readDetailCache,
  writeDetailCache,
  type Rec,
} from "./eaModel";

export const PREFETCH_DELAY_MS = 1200;
export const PREFETCH_COUNT = 6;

async function prefetchOne(eaId: string): Promise<void> {
  const held = readDetailCache(eaId, DETAIL_FRESH_MS);
  if (held && detailComplete(held.detail)) return;
  try {
    const off = await commandApi.eaLibraryCachedDetail(eaId, DETAIL_FRESH_MS);
    if (off?.hit === true && isRec(off.payload)) {
      // An incomplete offline copy would only hide the runs it lacks.
      if (detailComplete(off.payload)) writeDetailCache(eaId, off.payload);
      return;
    }
  } catch {
    // The online detail follows.
  }
  try {
    const d = await commandApi.eaLibraryDetail(eaId, false);
    if (isRec(d)) writeDetailCache(eaId, d);
  } catch {
    // A prefetch that fails leaves the page to load the detail itself.
  }
}

export function createDetailPrefetcher() {
  const seen = new Set<string>();
  let timer: ReturnType<typeof setTimeout> | undefined;
  const cancel = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  return {
    cancel,
    schedule(items: Rec[]) {
      cancel();
      const ids = items
        .map((i) => String(i.id ?? ""))
        .filter((id) => id !== "" && !seen.has(id))
        .slice(0, PREFETCH_COUNT);
      if (ids.length === 0) return;
      timer = setTimeout(() => {
        timer = undefined;
        ids.forEach((id) => seen.add(id));
        void (async () => {
          for (const id of ids) await prefetchOne(id);
        })();
      }, PREFETCH_DELAY_MS);
    },
  };
}

// Loads the comparison tab on screen for the chosen accounts: a remembered answer shows at once
// and is refreshed, a failure over a remembered answer only marks the refresh as failed, and an
// answer that arrives after a newer load started is dropped.
import { useEffect, useRef, useState } from "react";
import { commandApi } from "../../api/commandApi";
import type { Rec } from "../../api/decode/shape";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import {
  canonicalJson,
  readInstantResource,
  writeInstantResource,
} from "../../lib/instant-resource";
import type { CompareTab } from "./compareModel";

export interface CompareInputs {
  tab: CompareTab;
  selected: string[];
  filter: unknown;
  initialBalance: number;
  balances: Record<string, number>;
  epoch: number;
  ready: boolean;
  reload: number;
}

export interface CompareState {
  results: Partial<Record<CompareTab, Rec>>;
  loading: boolean;
  error: string | null;
  refreshing: boolean;
  refreshError: string | null;
}

const EMPTY: CompareState = {
  results: {},
  loading: false,
  error: null,
  refreshing: false,
  refreshError: null,
};

export const compareCacheKey = (i: CompareInputs) => [
  "compare",
  i.tab,
  i.epoch,
  i.initialBalance,
  i.filter ?? null,
  i.selected.join("|"),
];

function request(i: CompareInputs): Promise<Rec> {
  const filter = i.filter ?? undefined;
  if (i.tab === "matrix")
    return commandApi.getCompareKpiMatrix(i.selected, filter, i.initialBalance, i.balances);
  if (i.tab === "curves")
    return commandApi.getCompareNormalizedCurves(
      i.selected,
      filter,
      100,
      i.initialBalance,
      i.balances,
    );
  return commandApi.getComparePairHeatmap(i.selected, filter);
}

export function useCompareTab(i: CompareInputs): CompareState {
  const [state, setState] = useState<CompareState>(EMPTY);
  const generation = useRef(0);
  const choiceKey = canonicalJson([i.initialBalance, i.filter ?? null, i.selected, i.balances]);

  // A new choice or basis makes every tab's answer stale.
  useEffect(() => setState(EMPTY), [choiceKey]);

  useEffect(() => {
    const id = ++generation.current;
    const current = () => generation.current === id;
    if (i.selected.length === 0) {
      setState((s) => ({ ...s, loading: false, error: null }));
      return;
    }
    const key = compareCacheKey(i);
    const kept = readInstantResource<Rec>(key)?.data ?? null;
    setState((s) => ({
      results: kept ? { ...s.results, [i.tab]: kept } : s.results,
      loading: !kept,
      refreshing: Boolean(kept),
      error: null,
      refreshError: null,
    }));
    if (!i.ready) {
      setState((s) => ({ ...s, loading: !kept, refreshing: false }));
      return;
    }
    if (i.tab === "heatmap" && i.selected.length < 2) {
      // One account has nothing to correlate with: no request, and nothing kept.
      const answer: Rec = { accounts: i.selected, matrix: [], message: t("compare.need_two") };
      setState((s) => ({
        ...s,
        results: { ...s.results, heatmap: answer },
        loading: false,
        refreshing: false,
      }));
      return;
    }
    request(i)
      .then((answer) => {
        if (!current()) return;
        writeInstantResource(key, answer);
        setState((s) => ({ ...s, results: { ...s.results, [i.tab]: answer } }));
      })
      .catch((e: unknown) => {
        if (!current()) return;
        const text = errorText(e);
        setState((s) => {
          if (kept) return { ...s, refreshError: text };
          const results = { ...s.results };
          delete results[i.tab];
          return { ...s, results, error: text };
        });
      })
      .finally(() => {
        if (current()) setState((s) => ({ ...s, loading: false, refreshing: false }));
      });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [i.tab, choiceKey, i.epoch, i.ready, i.reload]);

  return state;
}

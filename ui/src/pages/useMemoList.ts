// A list page's loader: the last list loaded in this run of the interface shows at once, then the
// list is read again once the engine is ready, whenever the reload counter moves and after every
// write anywhere (the mutation epoch: a restored backup replaces every list); an answer
// overtaken by a newer load is dropped.
import { useEffect, useRef, useState } from "react";
import { useMutationEpoch } from "../api/client";
import { errorText } from "../errors/errorText";
import { useEngineReady } from "../stores/appStore";

export interface ListMemo<T> {
  value: T[] | null;
}

export interface MemoList<T> {
  list: T[];
  loading: boolean;
  error: string | null;
}

export function useMemoList<T>(
  memo: ListMemo<T>,
  load: () => Promise<T[]>,
  reload: number,
): MemoList<T> {
  const ready = useEngineReady();
  const epoch = useMutationEpoch();
  const [list, setList] = useState<T[]>(() => memo.value ?? []);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const seq = useRef(0);
  const loader = useRef(load);
  loader.current = load;
  useEffect(() => {
    const mine = ++seq.current;
    if (memo.value) setList(memo.value);
    setError(null);
    if (!ready) return;
    setLoading(true);
    loader.current().then(
      (items) => {
        if (mine !== seq.current) return;
        memo.value = items;
        setList(items);
        setLoading(false);
      },
      (e: unknown) => {
        if (mine !== seq.current) return;
        setError(errorText(e));
        setLoading(false);
      },
    );
  }, [ready, reload, memo, epoch]);
  return { list, loading, error };
}

// A list of the user's saved records (presets, marks, shares, saved searches), read each time the
// engine becomes ready: success keeps the list and clears the error, failure empties the list and
// keeps the error's text; while the engine is not ready only the error is cleared.
import { useCallback, useEffect, useRef, useState } from "react";
import { errorText } from "../../errors/errorText";

export interface RecordList<T> {
  items: T[];
  error: string | null;
  setError: (text: string | null) => void;
  /** Stores the display text of a failed write. */
  fail: (e: unknown) => void;
  reload: () => void;
}

export function useRecordList<T>(
  ready: boolean,
  load: () => Promise<unknown>,
  parse: (reply: unknown) => T[],
): RecordList<T> {
  const [items, setItems] = useState<T[]>([]);
  const [error, setError] = useState<string | null>(null);
  // The latest loader and reader, so a parent's new closures do not reload the list.
  const fns = useRef({ load, parse });
  fns.current = { load, parse };
  const reload = useCallback(() => {
    fns.current.load().then(
      (reply) => {
        setItems(fns.current.parse(reply));
        setError(null);
      },
      (e) => {
        setItems([]);
        setError(errorText(e));
      },
    );
  }, []);
  useEffect(() => {
    if (ready) reload();
    else setError(null);
  }, [ready, reload]);
  const fail = useCallback((e: unknown) => setError(errorText(e)), []);
  return { items, error, setError, fail, reload };
}

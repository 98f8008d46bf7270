// Button-started computations of a page whose last answer per input set is kept in the instant
// cache: a run is current only while the page is shown and no newer run began (a change of the
// inputs counts as one), so a late answer is dropped and never cached under the wrong inputs.
import { useCallback, useEffect, useRef, useState } from "react";
import { canonicalJson, readInstantResource, writeInstantResource } from "../lib/instant-resource";

export interface ActionRuns {
  running: boolean;
  error: string | null;
  setError: (text: string | null) => void;
  /**
   * Runs `call`; `keep` receives the answer (and it is cached under `key`), `fail` the error,
   * only while this run is still current.
   */
  run<T>(
    key: unknown,
    call: () => Promise<T>,
    keep: (answer: T) => void,
    fail: (error: unknown) => void,
  ): void;
  /** Drops whatever is pending and ends the running mark. */
  drop(): void;
}

export function useActionRuns(): ActionRuns {
  const counter = useRef(0);
  const shown = useRef(true);
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
    };
  }, []);
  const drop = useCallback(() => {
    counter.current += 1;
    setRunning(false);
  }, []);
  const run = useCallback(
    <T>(
      key: unknown,
      call: () => Promise<T>,
      keep: (answer: T) => void,
      fail: (error: unknown) => void,
    ) => {
      const mine = ++counter.current;
      const current = () => shown.current && counter.current === mine;
      setRunning(true);
      setError(null);
      let pending: Promise<T>;
      try {
        pending = call();
      } catch (e) {
        pending = Promise.reject(e);
      }
      pending.then(
        (answer) => {
          if (!current()) return;
          writeInstantResource(key, answer);
          keep(answer);
          setRunning(false);
        },
        (e: unknown) => {
          if (!current()) return;
          fail(e);
          setRunning(false);
        },
      );
    },
    [],
  );
  return { running, error, setError, run, drop };
}

/**
 * The answer shown for `key`: the cached entry whenever the key changes (or nothing), then what
 * the page sets. `onKeyChange` runs on each change after the first render.
 */
export function useKeyedAnswer<T>(
  key: unknown,
  onKeyChange?: () => void,
): [T | null, (value: T | null) => void] {
  const text = canonicalJson(key);
  const read = () => (readInstantResource<T>(key)?.data ?? null) as T | null;
  const [value, setValue] = useState<T | null>(read);
  const last = useRef(text);
  const hook = useRef(onKeyChange);
  hook.current = onKeyChange;
  useEffect(() => {
    if (last.current === text) return;
    last.current = text;
    hook.current?.();
    setValue(read());
    // The text stands for the key.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [text]);
  return [value, setValue];
}

/** The rejection of `withTimeout`: the page shows its own text for it. */
export class ActionTimeout extends Error {}

/** `promise`, or an `ActionTimeout` when it has not settled within `ms` (it is not cancelled). */
export function withTimeout<T>(promise: Promise<T>, ms: number): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    const timer = setTimeout(() => reject(new ActionTimeout(`no answer within ${ms} ms`)), ms);
    promise.then(
      (v) => {
        clearTimeout(timer);
        resolve(v);
      },
      (e: unknown) => {
        clearTimeout(timer);
        reject(e);
      },
    );
  });
}

// A simulation that runs only when the user asks: its last answer per set of inputs is kept in
// the instant cache, a change of inputs brings back the answer kept for the new ones (or none),
// and an answer that arrives after the inputs changed or the page was left is dropped.
import { useCallback, useEffect, useRef, useState } from "react";
import { canonicalJson, readInstantResource, writeInstantResource } from "../lib/instant-resource";
import { errorText } from "../errors/errorText";

export interface ManualRun<T> {
  result: T | null;
  running: boolean;
  error: string | null;
  run: () => void;
}

export function useManualRun<T>(
  cacheKey: readonly unknown[],
  enabled: boolean,
  call: () => Promise<T>,
): ManualRun<T> {
  const keyText = canonicalJson(cacheKey);
  const [result, setResult] = useState<T | null>(
    () => readInstantResource<T>(keyText)?.data ?? null,
  );
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const counter = useRef(0);
  const mounted = useRef(true);
  const latest = useRef(call);
  latest.current = call;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      counter.current++;
    };
  }, []);

  useEffect(() => {
    counter.current++;
    setRunning(false);
    setError(null);
    setResult(readInstantResource<T>(keyText)?.data ?? null);
  }, [keyText]);

  const run = useCallback(() => {
    if (!enabled) return;
    const id = ++counter.current;
    const current = () => mounted.current && counter.current === id;
    setRunning(true);
    setError(null);
    latest
      .current()
      .then((answer) => {
        if (!current()) return;
        setResult(answer);
        writeInstantResource(keyText, answer);
      })
      .catch((e: unknown) => {
        if (current()) setError(errorText(e));
      })
      .finally(() => {
        if (current()) setRunning(false);
      });
  }, [enabled, keyText]);

  return { result, running, error, run };
}

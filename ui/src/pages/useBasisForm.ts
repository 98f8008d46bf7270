// The parameter form of a page that loads when asked: fields that start from the analysis
// basis's balance, a counter the page's load follows, and the text of a refused submission. Typing
// changes nothing until `submit`, which loads only fields that can be sent; a new basis balance
// takes its place in the fields and loads again.
import { useEffect, useRef, useState } from "react";
import { useAnalysisBasis, type AnalysisBasis } from "../stores/analysisBasis";

export interface BasisForm<F> {
  basis: AnalysisBasis;
  fields: F;
  setFields: (f: (old: F) => F) => void;
  /** Moves on each accepted submission and basis change: the load's reload dependency. */
  counter: number;
  problem: string | null;
  submit: () => void;
}

/** Whether a look at the basis moves the form: its balance differs from the one last seen. */
export const basisMoved = (lastSeen: number, balance: number): boolean => lastSeen !== balance;

/** A new basis balance in the capital field, the other fields kept. */
const capitalOf = <F extends { initialBalance: number }>(f: F, initialBalance: number): F => ({
  ...f,
  initialBalance,
});

export function useBasisForm<F extends { initialBalance: number }>(
  start: (balance: number) => F,
  problemOf: (fields: F) => string | null,
  withBalance: (fields: F, balance: number) => F = capitalOf,
): BasisForm<F> {
  const basis = useAnalysisBasis();
  const [fields, setFields] = useState<F>(() => start(basis.initialBalance));
  const [counter, setCounter] = useState(0);
  const [problem, setProblem] = useState<string | null>(null);
  const seen = useRef(basis.initialBalance);
  useEffect(() => {
    if (!basisMoved(seen.current, basis.initialBalance)) return;
    seen.current = basis.initialBalance;
    setFields((f) => withBalance(f, basis.initialBalance));
    setProblem(null);
    setCounter((c) => c + 1);
    // The callbacks are the page's fixed rules; only the basis moves the form.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [basis.scopeKey, basis.initialBalance]);
  const submit = () => {
    const why = problemOf(fields);
    setProblem(why);
    if (!why) setCounter((c) => c + 1);
  };
  return { basis, fields, setFields, counter, problem, submit };
}

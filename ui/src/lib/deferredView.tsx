// A component whose code is fetched on first need and that never suspends: until the code is in,
// its placeholder is drawn, and once it is in, the component is drawn in the same render. A
// suspended boundary would hold content that is ready behind React's reveal throttle (about
// 300 ms after any fallback was shown), which is most of a page change when the code arrives
// at once or is already fetched.
import { useEffect, useReducer, type ComponentType, type JSX } from "react";

export interface DeferredView<P extends object> {
  View: ComponentType<P>;
  /** Fetches the code; settles once it is in or failed (never rejects). */
  load: () => Promise<void>;
  /** True once the code is in: the view then draws without a placeholder. */
  isLoaded: () => boolean;
}

export function deferredView<P extends object>(
  fetchCode: () => Promise<ComponentType<P>>,
  Placeholder: ComponentType<P>,
): DeferredView<P> {
  let loaded: ComponentType<P> | null = null;
  let failure: { error: unknown } | null = null;
  let pending: Promise<void> | null = null;
  const load = (): Promise<void> => {
    if (loaded || failure) return Promise.resolve();
    pending ??= fetchCode().then(
      (c) => {
        loaded = c;
      },
      (error: unknown) => {
        failure = { error };
      },
    );
    return pending;
  };
  function View(props: P) {
    const [, redraw] = useReducer((n: number) => n + 1, 0);
    const drewPlaceholder = loaded === null && failure === null;
    useEffect(() => {
      // The code may have arrived between this render and its effect: draw again, or the
      // placeholder would stay for good.
      if (loaded || failure) {
        if (drewPlaceholder) redraw();
        return;
      }
      let live = true;
      void load().then(() => live && redraw());
      return () => {
        live = false;
      };
    }, [drewPlaceholder]);
    // A code fetch that failed is reported by the nearest error boundary, as a lazy view's is.
    if (failure) throw failure.error;
    const Loaded = loaded;
    return Loaded ? (
      <Loaded {...(props as P & JSX.IntrinsicAttributes)} />
    ) : (
      <Placeholder {...(props as P & JSX.IntrinsicAttributes)} />
    );
  }
  return { View, load, isLoaded: () => loaded !== null };
}

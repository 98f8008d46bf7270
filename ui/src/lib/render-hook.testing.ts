// Mounts a hook in a detached root for unit tests, without a testing library.
import { act, createElement } from "react";
import { createRoot, type Root } from "react-dom/client";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export interface HookHandle<P, R> {
  readonly current: R;
  rerender(props: P): Promise<void>;
  unmount(): Promise<void>;
}

export async function renderHook<P, R>(hook: (props: P) => R, props: P): Promise<HookHandle<P, R>> {
  let result: R;
  function Probe(p: { value: P }) {
    result = hook(p.value);
    return null;
  }
  const container = document.createElement("div");
  const root: Root = createRoot(container);
  await act(async () => root.render(createElement(Probe, { value: props })));
  return {
    get current() {
      return result;
    },
    async rerender(next: P) {
      await act(async () => root.render(createElement(Probe, { value: next })));
    },
    async unmount() {
      await act(async () => root.unmount());
    },
  };
}

/** Lets pending promises and timers up to `ms` run inside act. */
export async function flush(ms = 0): Promise<void> {
  await act(async () => {
    await new Promise((resolve) => setTimeout(resolve, ms));
  });
}

/** Renders a node into a container attached to the document. */
export async function mount(node: React.ReactNode) {
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  await act(async () => root.render(node));
  return {
    container,
    rerender: (next: React.ReactNode) => act(async () => root.render(next)),
    unmount: async () => {
      await act(async () => root.unmount());
      container.remove();
    },
  };
}

/** A promise settled from outside, to hold a call open while a test looks at what was asked. */
export function deferred<T = unknown>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

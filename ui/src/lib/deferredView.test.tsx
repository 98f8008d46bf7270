// @vitest-environment jsdom
import { act, Component, Suspense, type ReactNode } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, it } from "vitest";
import { deferredView } from "./deferredView";
import { deferred } from "./render-hook.testing";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

class Boundary extends Component<{ children: ReactNode }, { error: string | null }> {
  state = { error: null as string | null };
  static getDerivedStateFromError(e: unknown) {
    return { error: String((e as Error).message) };
  }
  render() {
    return this.state.error ? <p data-error>{this.state.error}</p> : this.props.children;
  }
}

const Pending = ({ label }: { label: string }) => <i data-pending>{label}</i>;
const Shown = ({ label }: { label: string }) => <b data-shown>{label}</b>;

// Mounts the view inside a Suspense boundary whose fallback would show if the view suspended.
async function mount(node: ReactNode) {
  const el = document.createElement("div");
  const root = createRoot(el);
  await act(async () =>
    root.render(
      <Boundary>
        <Suspense fallback={<u data-suspended />}>{node}</Suspense>
      </Boundary>,
    ),
  );
  return { el, root };
}

describe("deferredView", () => {
  it("draws its placeholder, then the component once the code is in, never suspending", async () => {
    const code = deferred<typeof Shown>();
    let fetches = 0;
    const v = deferredView(() => {
      fetches++;
      return code.promise;
    }, Pending);
    const { el } = await mount(<v.View label="x" />);
    expect(el.querySelector("[data-pending]")?.textContent).toBe("x");
    expect(el.querySelector("[data-suspended]")).toBeNull();
    expect(v.isLoaded()).toBe(false);
    await act(async () => code.resolve(Shown));
    expect(el.querySelector("[data-shown]")?.textContent).toBe("x");
    expect(el.querySelector("[data-pending]")).toBeNull();
    expect(fetches).toBe(1);
  });

  it("draws a preloaded view in its first render, and shares one fetch among callers", async () => {
    let fetches = 0;
    const v = deferredView(() => {
      fetches++;
      return Promise.resolve(Shown);
    }, Pending);
    await Promise.all([v.load(), v.load()]);
    expect(v.isLoaded()).toBe(true);
    // A render that is not awaited past its first commit: no placeholder frame in between.
    const el = document.createElement("div");
    const root = createRoot(el);
    act(() => root.render(<v.View label="y" />));
    expect(el.querySelector("[data-shown]")?.textContent).toBe("y");
    expect(el.querySelector("[data-pending]")).toBeNull();
    expect(fetches).toBe(1);
  });

  it("hands a failed fetch to the nearest error boundary, and load still settles", async () => {
    const v = deferredView<{ label: string }>(
      () => Promise.reject(new Error("chunk failed")),
      Pending,
    );
    await expect(v.load()).resolves.toBeUndefined();
    const { el } = await mount(<v.View label="z" />);
    expect(el.querySelector("[data-error]")?.textContent).toBe("chunk failed");
  });
});

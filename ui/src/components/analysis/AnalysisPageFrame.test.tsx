// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { mount } from "../../lib/render-hook.testing";
import { AnalysisPageFrame, ladderStep, type FrameResource } from "./AnalysisPageFrame";
import type { AnalysisScopeView } from "./types";
import { demoBasis, demoScope } from "./scope.testing";

const scope = demoScope;
const noScope: AnalysisScopeView = { ...scope, hasScope: false, accountId: undefined };
const basis = demoBasis;
const missingItem = [{ label: "MFE", level: "missing" as const, detail: "none" }];

type Rows = number[];
const isEmpty = (rows: Rows) => rows.length === 0;

describe("ladderStep", () => {
  it.each<[string, FrameResource<Rows>, boolean | undefined, string]>([
    ["no data yet", { data: null }, undefined, "loading"],
    ["no data and an error", { data: undefined, error: "boom" }, undefined, "error"],
    ["data despite a failed refresh", { data: [1], error: "boom" }, undefined, "result"],
    ["empty data", { data: [] }, undefined, "empty"],
    ["a loader still busy", { data: [1] }, true, "loading"],
    ["a settled loader without data", { data: null }, false, "empty"],
    ["a settled loader with an error", { data: [1], error: "boom" }, false, "error"],
  ])("%s", (_, resource, pending, step) =>
    expect(ladderStep(resource, isEmpty, pending)).toBe(step),
  );
});

describe("AnalysisPageFrame", () => {
  const frame = (
    resource: FrameResource<Rows>,
    extra: Partial<Parameters<typeof AnalysisPageFrame<Rows>>[0]> = {},
  ) => (
    <AnalysisPageFrame<Rows>
      scope={scope}
      resource={resource}
      noScope={{ description: "pick an account" }}
      loadingText="loading rows"
      errorTitle="rows failed"
      isEmpty={isEmpty}
      emptyTitle="no rows"
      emptyDescription="import some"
      quality={{ basis, items: missingItem }}
      testId="page"
      {...extra}
    >
      {(rows) => <p className="result">{rows.join(",")}</p>}
    </AnalysisPageFrame>
  );

  it.each<[string, AnalysisScopeView, FrameResource<Rows>, string, string]>([
    ["no selection", noScope, { data: [1] }, ".kv-state--no-account", "pick an account"],
    ["loading", scope, { data: null }, ".kv-state--loading", "loading rows"],
    ["error", scope, { data: null, error: "engine down" }, ".kv-state--error", "engine down"],
    ["empty", scope, { data: [] }, ".kv-state--empty", "import some"],
    ["result", scope, { data: [1, 2] }, ".result", "1,2"],
  ])("shows the %s step", async (_, s, resource, selector, text) => {
    const { container, unmount } = await mount(frame(resource, { scope: s }));
    expect(container.querySelector(selector)?.textContent).toContain(text);
    expect(container.querySelectorAll(".kv-state").length).toBe(selector === ".result" ? 0 : 1);
    await unmount();
  });

  it("keeps the page box and quality bar off the steps unless the chrome stays", async () => {
    const bare = await mount(frame({ data: null }));
    expect(bare.container.querySelector("[data-testid=page]")).toBeNull();
    expect(bare.container.querySelector(".kv-quality")).toBeNull();
    await bare.rerender(frame({ data: [3] }));
    expect(bare.container.querySelector("[data-testid=page] .kv-quality")).not.toBeNull();
    await bare.unmount();

    const kept = await mount(
      frame({ data: null }, { chrome: "always", before: <i>choices</i>, after: <b>marks</b> }),
    );
    const box = kept.container.querySelector("[data-testid=page]")!;
    expect(box.querySelector(".kv-quality")).not.toBeNull();
    expect(box.querySelector("i")?.textContent).toBe("choices");
    expect(box.querySelector(".kv-state--loading")).not.toBeNull();
    // What stands below comes after the step, in the same box.
    expect(box.lastElementChild?.textContent).toBe("marks");
    await kept.rerender(
      frame({ data: [4] }, { chrome: "always", before: <i>choices</i>, after: <b>marks</b> }),
    );
    expect(box.querySelector(".result")?.nextElementSibling?.textContent).toBe("marks");
    await kept.unmount();
  });

  it.each<[string, AnalysisScopeView, FrameResource<Rows>, string, boolean]>([
    ["no selection", noScope, { data: [1] }, ".kv-state--no-account", false],
    ["loading", scope, { data: null }, ".kv-state--loading", false],
    ["error", scope, { data: null, error: "down" }, ".kv-state--error", false],
    ["empty", scope, { data: [] }, ".kv-state--empty", false],
    ["result", scope, { data: [1] }, ".result", true],
  ])("keeps the box around the %s step, the quality bar only with a result", async (...c) => {
    const [, s, resource, selector, quality] = c;
    const { container, unmount } = await mount(
      frame(resource, { scope: s, chrome: "box", before: <i>choices</i> }),
    );
    const box = container.querySelector("[data-testid=page]")!;
    expect(box.querySelector(selector)).not.toBeNull();
    expect(box.querySelector(".kv-quality") !== null).toBe(quality);
    expect(box.querySelector("i") !== null).toBe(quality);
    await unmount();
  });

  it.each<[string, "box" | "chrome" | undefined, boolean, boolean]>([
    ["alone", undefined, false, false],
    ["inside the page's box", "box", true, false],
    ["in place of the step, under the chrome", "chrome", true, true],
  ])("shows the no-selection state %s", async (_, within, boxed, chromed) => {
    const { container, unmount } = await mount(
      frame(
        { data: [1] },
        {
          scope: noScope,
          chrome: "always",
          noScope: { description: "pick an account", within },
          before: <i>choices</i>,
        },
      ),
    );
    const box = container.querySelector("[data-testid=page]");
    expect(box !== null).toBe(boxed);
    expect(container.querySelector(".kv-state--no-account")?.textContent).toContain(
      "pick an account",
    );
    expect(container.querySelector(".kv-quality") !== null).toBe(chromed);
    expect(container.querySelector("i") !== null).toBe(chromed);
    expect(container.querySelector(".result")).toBeNull();
    await unmount();
  });

  it.each<[string, AnalysisScopeView, FrameResource<Rows>, string]>([
    ["no-scope", noScope, { data: [1] }, ".kv-state--no-account"],
    ["loading", scope, { data: null }, ".kv-state--loading"],
    ["error", scope, { data: null, error: "down" }, ".kv-state--error"],
    ["empty", scope, { data: [] }, ".kv-state--empty"],
    ["result", scope, { data: [1] }, ".result"],
  ])("places the %s step in the page's own layout", async (step, s, resource, selector) => {
    const { container, unmount } = await mount(
      frame(resource, {
        scope: s,
        chrome: "always",
        noScope: { within: "chrome" },
        placeStep: (view, at) => (
          <section className="column" data-step={at}>
            {view}
            <p className="after">after</p>
          </section>
        ),
      }),
    );
    const column = container.querySelector("[data-testid=page] > .column")!;
    expect(column.getAttribute("data-step")).toBe(step);
    expect(column.querySelector(selector)).not.toBeNull();
    expect(column.lastElementChild?.className).toBe("after");
    await unmount();
  });

  it.each<[string, AnalysisScopeView, FrameResource<Rows>, string[]]>([
    ["under the empty state", scope, { data: [] }, ["kv-state--empty", "failed-run"]],
    ["under the loading state", scope, { data: null }, ["kv-state--loading", "failed-run"]],
    ["above a kept result", scope, { data: [5] }, ["failed-run", "result"]],
    ["nowhere without a selection", noScope, { data: [5] }, ["kv-state--no-account"]],
  ])("shows a failed run's notice %s", async (_, s, resource, order) => {
    const { container, unmount } = await mount(
      frame(resource, {
        scope: s,
        chrome: "always",
        noScope: { within: "chrome" },
        before: <i>choices</i>,
        failure: <p className="failed-run">run failed</p>,
      }),
    );
    const box = container.querySelector("[data-testid=page]")!;
    const shown = [...box.children]
      .map((el) => [...el.classList].find((c) => order.includes(c)))
      .filter((c) => c !== undefined);
    expect(shown).toEqual(order);
    await unmount();
  });

  it("has no no-selection step for a page that stands without a selection", async () => {
    const { container, unmount } = await mount(
      frame({ data: [] }, { scope: noScope, needsScope: false, chrome: "always" }),
    );
    expect(container.querySelector(".kv-state--no-account")).toBeNull();
    expect(container.querySelector("[data-testid=page] .kv-state--empty")).not.toBeNull();
    expect(container.querySelector("[data-testid=page] .kv-quality")).not.toBeNull();
    await unmount();
  });

  it("gives quality items the result once there is one", async () => {
    const items = vi.fn((rows: Rows | null) => (rows ? missingItem : []));
    const { container, unmount } = await mount(
      frame({ data: null }, { chrome: "always", quality: { basis, items } }),
    );
    expect(items).toHaveBeenLastCalledWith(null);
    expect(container.querySelector(".kv-quality")).toBeNull();
    await unmount();
    const done = await mount(frame({ data: [1] }, { quality: { basis, items } }));
    expect(items).toHaveBeenLastCalledWith([1]);
    expect(done.container.querySelector(".kv-quality__tag--danger")).not.toBeNull();
    await done.unmount();
  });

  it("uses the page's own views for loading and for no selection", async () => {
    const a = await mount(frame({ data: null }, { loadingView: <div className="skeleton" /> }));
    expect(a.container.querySelector(".skeleton")).not.toBeNull();
    expect(a.container.querySelector(".kv-state")).toBeNull();
    await a.unmount();
    const b = await mount(
      frame({ data: null }, { scope: noScope, noScope: { title: "Choose", description: "d" } }),
    );
    expect(b.container.querySelector(".kv-state__title")?.textContent).toBe("Choose");
    await b.unmount();
  });

  it("puts the page's controls under the error and its own view in place of the empty state", async () => {
    const failed = await mount(
      frame({ data: null, error: "run failed" }, { errorAction: <button>again</button> }),
    );
    expect(failed.container.querySelector(".kv-state--error button")?.textContent).toBe("again");
    await failed.unmount();
    const empty = await mount(
      frame({ data: [] }, { emptyView: <p className="own-empty">nothing yet</p> }),
    );
    expect(empty.container.querySelector(".own-empty")).not.toBeNull();
    expect(empty.container.querySelector(".kv-state")).toBeNull();
    await empty.unmount();
  });

  it("falls back to the standard error title and can show nothing while loading", async () => {
    const failed = await mount(frame({ data: null, error: "down" }, { errorTitle: undefined }));
    expect(failed.container.querySelector(".kv-state--error")?.textContent).toContain(
      "components.state_display.error_title",
    );
    await failed.unmount();
    const busy = await mount(frame({ data: null }, { loadingView: null }));
    expect(busy.container.querySelector(".kv-state")).toBeNull();
    expect(busy.container.querySelector(".result")).toBeNull();
    await busy.unmount();
  });

  it("shows a failed background refresh over the result", async () => {
    const { container, unmount } = await mount(
      frame({ data: [1], remoteError: "refresh failed" }, { refresh: true }),
    );
    expect(container.textContent).toContain("instant_refresh.refresh_failed");
    expect(container.querySelector(".result")).not.toBeNull();
    await unmount();
  });
});

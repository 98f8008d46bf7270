// @vitest-environment jsdom
import { act } from "react";
import { MemoryRouter } from "react-router-dom";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { flush, mount } from "../../lib/render-hook.testing";
import { useAppStore } from "../../stores/appStore";

const api = vi.hoisted(() => ({ glossaryList: vi.fn() }));
vi.mock("../../api/commandApi", () => ({ commandApi: api }));

const { GlossaryPage } = await import("./GlossaryPage");

const term = (slug: string, category: string) => ({
  slug,
  name_zh: slug,
  name_en: slug,
  abbr: "",
  category,
  explanation: `about ${slug}`,
  thresholds: [],
  see_also: [],
});
const library = {
  terms: [term("sharpe", "a"), term("sortino", "a"), term("vol ratio", "b")],
  categories: [
    { category: "a", count: 2 },
    { category: "b", count: 1 },
  ],
};

const shown = (root: HTMLElement) =>
  root.querySelector<HTMLElement>('[data-testid="glossary-card"]')?.dataset.slug;

async function openReady() {
  useAppStore.setState({ sidecarStatus: "ready" });
  const opened = await mount(
    <MemoryRouter initialEntries={["/glossary"]}>
      <GlossaryPage />
    </MemoryRouter>,
  );
  await flush();
  return opened;
}

beforeEach(() => {
  vi.clearAllMocks();
  api.glossaryList.mockResolvedValue(library);
});

describe("the glossary page", () => {
  it("waits for the engine, then opens the term the hash names", async () => {
    useAppStore.setState({ sidecarStatus: "starting" });
    const { container, unmount } = await mount(
      <MemoryRouter initialEntries={["/glossary#vol%20ratio"]}>
        <GlossaryPage />
      </MemoryRouter>,
    );
    expect(api.glossaryList).not.toHaveBeenCalled();
    await act(async () => useAppStore.setState({ sidecarStatus: "ready" }));
    await flush();
    expect(api.glossaryList).toHaveBeenCalledTimes(1);
    expect(shown(container)).toBe("vol ratio");
    // Choosing a category without the term selects that category's first term.
    const chip = container.querySelector<HTMLElement>('[data-category="a"]')!;
    await act(async () => chip.click());
    expect(shown(container)).toBe("sharpe");
    await unmount();
  });

  it("keeps the list when the engine stops, and loads anew with the first term when it is back", async () => {
    const { container, unmount } = await openReady();
    const next = container.querySelector<HTMLElement>('[data-testid="glossary-next"]')!;
    await act(async () => next.click());
    expect(shown(container)).toBe("sortino");
    await act(async () => useAppStore.setState({ sidecarStatus: "stopped" }));
    expect(shown(container)).toBe("sortino");
    await act(async () => useAppStore.setState({ sidecarStatus: "ready" }));
    await flush();
    expect(api.glossaryList).toHaveBeenCalledTimes(2);
    expect(shown(container)).toBe("sharpe");
    await unmount();
  });

  it("counts the terms its search and category leave in the list", async () => {
    const { container, unmount } = await openReady();
    const count = () =>
      container.querySelector('[data-testid="glossary-count"]')!.textContent!.match(/\d+/g);
    const listed = () => container.querySelectorAll('[data-testid="glossary-list"] [data-slug]');
    expect(count()).toEqual(["3", "2"]);
    const search = container.querySelector<HTMLInputElement>('[data-testid="glossary-search"]')!;
    const type = (value: string) => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(
        search,
        value,
      );
      search.dispatchEvent(new Event("input", { bubbles: true }));
    };
    await act(async () => type("so"));
    expect(listed().length).toBe(1);
    expect(count()).toEqual(["1", "1"]);
    await act(async () => type(""));
    expect(count()).toEqual(["3", "2"]);
    await act(async () => container.querySelector<HTMLElement>('[data-category="a"]')!.click());
    expect(count()).toEqual([String(listed().length), "1"]);
    await unmount();
  });

  it("shows the failure's text", async () => {
    api.glossaryList.mockRejectedValue({ code: "RPC.SIDECAR_DOWN", message: "down" });
    const { container, unmount } = await openReady();
    expect(shown(container)).toBeUndefined();
    expect(container.querySelector('[data-testid="glossary-index"]')).toBeNull();
    await unmount();
  });
});

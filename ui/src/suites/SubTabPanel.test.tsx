// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { createMemoryRouter, RouterProvider } from "react-router-dom";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { SuitePage } from "./SuitePage";
import { suiteBySub } from "./suiteDefinitions";
import { RouteShownContext } from "../routing/routeShown";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | null = null;
let container: HTMLElement;

beforeAll(async () => {
  const { initTranslations } = await import("../i18n");
  initTranslations();
});

async function open(entry: string, sub: string, shown = true) {
  const page = (
    <RouteShownContext.Provider value={shown}>
      <SuitePage suite={suiteBySub(sub)!} />
    </RouteShownContext.Provider>
  );
  const router = createMemoryRouter([{ path: "*", element: page }], { initialEntries: [entry] });
  container = document.createElement("div");
  document.body.appendChild(container);
  root = createRoot(container);
  await act(async () => root!.render(<RouterProvider router={router} />));
  await act(async () => new Promise((r) => setTimeout(r, 10)));
  return router;
}

const current = () => container.querySelector('[aria-current="page"]')?.getAttribute("data-tab");

afterEach(async () => {
  await act(async () => root?.unmount());
  container.remove();
  localStorage.clear();
});

describe("SubTabPanel", () => {
  it("opens the remembered tab and writes it into the address without a new entry", async () => {
    localStorage.setItem("subtab:stress-suite", "param");
    const router = await open("/analysis/risk/stress-suite", "stress-suite");
    expect(current()).toBe("param");
    expect(router.state.location.hash).toBe("#param");
    expect(router.state.historyAction).toBe("REPLACE");
  });

  it("follows the fragment and remembers it", async () => {
    localStorage.setItem("subtab:daily-report-suite", "target");
    await open("/analysis/daily/report#trend", "report");
    expect(current()).toBe("trend");
    expect(localStorage.getItem("subtab:daily-report-suite")).toBe("trend");
  });

  it("switches tabs by replacing the address and keeps visited tabs mounted", async () => {
    const router = await open("/analysis/daily/exposure", "exposure");
    const button = container.querySelector('[data-tab="margin"]') as HTMLButtonElement;
    await act(async () => button.click());
    await act(async () => new Promise((r) => setTimeout(r, 10)));
    expect(current()).toBe("margin");
    expect(router.state.location.hash).toBe("#margin");
    expect(router.state.historyAction).toBe("REPLACE");
    // A built tab shows once its chunk has loaded.
    const mounted = () => [...container.querySelectorAll("[data-suite] > div")].slice(1);
    for (let i = 0; i < 200 && mounted().length < 2; i++)
      await act(async () => new Promise((r) => setTimeout(r, 25)));
    const panes = mounted();
    expect(panes).toHaveLength(2);
    expect(panes.filter((p) => (p as HTMLElement).style.display === "none")).toHaveLength(1);
  });

  it("leaves the address alone while its kept page is hidden", async () => {
    // As when a suite's code arrives after the user has moved on to the dashboard.
    localStorage.setItem("subtab:daily-report-suite", "target");
    const router = await open("/#trend", "report", false);
    expect(current()).toBe("target");
    expect(router.state.location.pathname).toBe("/");
    expect(router.state.location.hash).toBe("#trend");
    expect(router.state.historyAction).toBe("POP");
  });

  it("never remembers the AI review suite's tab", async () => {
    await open("/analysis/review/ai-suite", "ai-suite");
    expect(current()).toBe("llm");
    expect(localStorage.getItem("subtab:ai-review-suite")).toBeNull();
  });
});

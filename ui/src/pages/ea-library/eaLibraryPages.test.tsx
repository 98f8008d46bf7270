// The EA library's list and detail pages with the back end's answers: the online list, the
// offline fallback to cached runs when the web API fails, and a detail with its runs.
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { MemoryRouter, Route, Routes } from "react-router-dom";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const EA = {
  id: "ea-alpha",
  name: "Alpha Trend v2.1",
  vendor: "Vesko Labs",
  strategyType: "趋势",
  riskLevel: "medium",
  starRating: 4.5,
  runCount: 1,
  featured: true,
  publishDate: "2026-05-01",
};
const RUN = {
  id: "run-1",
  title: "EURUSD H1 2024",
  symbol: "EURUSD",
  timeframe: "H1",
  dateFrom: "2024-01-01",
  dateTo: "2024-02-12",
  metrics: { tradeCount: 40, netProfit: 750 },
  viewPack: { availablePackages: ["trades"], manifestSha256: "a".repeat(64) },
};

let online = true;
const invoke = vi.fn(async (cmd: string): Promise<unknown> => {
  if (cmd === "kovra_ea_library_cached_runs")
    return {
      runs: [
        {
          run_id: "run-9",
          ea_id: "ea-local",
          ea_name: "Local EA",
          title: "Saved run",
          symbol: "XAUUSD",
          cached_at: "2026-01-01",
          meta: {},
        },
      ],
    };
  if (cmd === "kovra_ea_library_cached_list" || cmd === "kovra_ea_library_cached_detail")
    return { hit: false };
  if (!online)
    throw { code: "INTERNAL", message: "读取 EA 测评库失败: HTTP 503", recoverable: false };
  if (cmd === "kovra_ea_library_list") return { items: [EA], total: 1, page: 1, hasMore: false };
  if (cmd === "kovra_ea_library_detail") return { ea: EA, runs: [RUN] };
  return null;
});
vi.mock("../../shell/ipc", () => ({ invoke: (cmd: string) => invoke(cmd) }));

let root: Root | null = null;
let container: HTMLElement;

async function mount(path: string) {
  const { EaLibraryListPage } = await import("./EaLibraryListPage");
  const { EaLibraryDetailPage } = await import("../ea-library-detail/EaLibraryDetailPage");
  container = document.createElement("div");
  document.body.appendChild(container);
  root = createRoot(container);
  await act(async () =>
    root!.render(
      <MemoryRouter initialEntries={[path]}>
        <Routes>
          <Route path="/ea-library" element={<EaLibraryListPage />} />
          <Route path="/ea-library/:eaId" element={<EaLibraryDetailPage />} />
        </Routes>
      </MemoryRouter>,
    ),
  );
  for (let i = 0; i < 20; i++) await act(async () => new Promise((r) => setTimeout(r, 5)));
}

beforeAll(async () => {
  const { initTranslations } = await import("../../i18n");
  initTranslations();
  const { useAppStore } = await import("../../stores/appStore");
  useAppStore.setState({ sidecarStatus: "ready" });
});
beforeEach(() => {
  localStorage.clear();
  online = true;
});
afterEach(() => {
  act(() => root?.unmount());
  container?.remove();
});

describe("EA library pages", () => {
  it("lists the online library and stores it for the next visit", async () => {
    await mount("/ea-library");
    const text = container.textContent ?? "";
    expect(text).toContain("Alpha Trend");
    expect(text).toContain("共 1 款 EA");
    expect(text).toContain("精选");
    expect(container.querySelector('[data-ea="ea-alpha"]')).not.toBeNull();
    expect(localStorage.getItem("kovra.eaLibrary.listCache.v4")).toContain("ea-alpha");
  });

  it("falls back to the cached runs with the remote error when the web API fails", async () => {
    online = false;
    await mount("/ea-library");
    const text = container.textContent ?? "";
    expect(text).toContain("Local EA");
    expect(text).toContain("线上测评库暂不可用，当前显示上次同步内容。");
  });

  it("shows a detail with its runs, each with its open button", async () => {
    await mount("/ea-library/ea-alpha");
    const run = container.querySelector('[data-run="run-1"]');
    expect(run?.textContent).toContain("EURUSD H1 2024");
    expect(run?.textContent).toContain("下载并分析");
    expect(run?.textContent).toContain("$750.00");
    expect(container.textContent).toContain("回测数据");
  });

  it("says so when an EA cannot be loaded", async () => {
    online = false;
    await mount("/ea-library/ea-missing");
    expect(container.textContent).toContain("EA 测评详情加载失败");
    expect(container.textContent).toContain("返回测评库");
  });
});

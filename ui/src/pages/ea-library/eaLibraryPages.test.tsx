// @vitest-environment jsdom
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
// A test's own answers, tried before the defaults below.
let answer: ((cmd: string, args: Record<string, unknown>) => unknown) | null = null;
const invoke = vi.fn(async (cmd: string, args: Record<string, unknown> = {}): Promise<unknown> => {
  const own = answer?.(cmd, args);
  if (own !== undefined) return own;
  if (cmd === "kovra_ea_library_link_domains")
    return { domains: ["vesko.example", "youtube.com", "youtu.be"], siteDomain: "vesko.example" };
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
vi.mock("../../shell/ipc", () => ({
  invoke: (cmd: string, args?: Record<string, unknown>) => invoke(cmd, args),
}));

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
  answer = null;
  invoke.mockClear();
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

  it("reads the review, filters and compares the runs of a detail", async () => {
    const runs = [
      RUN,
      {
        ...RUN,
        id: "run-2",
        title: "XAUUSD M15 2023",
        symbol: "XAUUSD",
        timeframe: "M15",
        dateFrom: "2023-01-01",
        metrics: { tradeCount: 90, netProfit: -20, maxDrawdownPct: -41, winRate: 55 },
      },
    ];
    answer = (cmd) =>
      cmd === "kovra_ea_library_detail"
        ? { ea: { ...EA, tags: ["Grid"], riskLevel: "low", runCount: 2 }, runs }
        : undefined;
    await mount("/ea-library/ea-alpha");
    const page = () => container.textContent ?? "";
    const cards = [...container.querySelectorAll("[data-review-card]")].map((c) => c.textContent);
    expect(cards[0]).toContain("这份测评怎么看");
    expect(cards[0]).toContain("主要看风险，不做推荐");
    expect(cards[1]).toContain("测试范围和风险");
    expect(cards[1]).toContain("最大回撤约 41.00%");
    expect(cards[1]).toContain("2023-01-01 至 2024-02-12");
    expect(page()).toContain("2 / 2");

    const select = (label: string) =>
      container.querySelector<HTMLSelectElement>(`select[aria-label="${label}"]`)!;
    const choose = async (label: string, value: string) => {
      const el = select(label);
      await act(async () => {
        el.value = value;
        el.dispatchEvent(new Event("change", { bubbles: true }));
      });
    };
    const click = async (text: string) => {
      const b = [...container.querySelectorAll("button")].find((x) => x.textContent === text);
      await act(async () => b!.click());
    };
    await click("横向对比");
    const table = container.querySelector("[data-compare-table]")!;
    expect(table.querySelectorAll("tbody tr")).toHaveLength(8);
    expect(table.querySelector("thead th")?.textContent).toBe("指标");
    expect(table.textContent).toContain("XAUUSD · M15");
    expect(table.textContent).toContain("55.00%");
    expect(page()).toContain("收起对比");

    await choose("回测排序", "trades_desc");
    const order = () =>
      [...container.querySelectorAll("[data-run]")].map((r) => r.getAttribute("data-run"));
    expect(order()).toEqual(["run-2", "run-1"]);
    await choose("回测品种", "XAUUSD");
    expect(order()).toEqual(["run-2"]);
    expect(page()).toContain("1 / 2");
    expect(container.querySelector("[data-compare-table]")).toBeNull();
    await choose("回测周期", "H1");
    expect(order()).toEqual([]);
    expect(page()).toContain("没有匹配的回测样本");
    expect(page()).toContain("切换品种或周期后再查看。");
  });

  it("has no run filters when the runs share one symbol and timeframe", async () => {
    await mount("/ea-library/ea-alpha");
    expect(container.querySelector('select[aria-label="回测品种"]')).toBeNull();
    expect(container.querySelector('select[aria-label="回测周期"]')).toBeNull();
    expect(container.textContent).not.toContain("横向对比");
  });

  it("shows a hydrating placeholder from the list cache while the detail loads", async () => {
    localStorage.setItem(
      "kovra.eaLibrary.listCache.v4",
      JSON.stringify({
        entries: {
          k: {
            items: [{ ...EA, runCount: 3 }],
            total: 1,
            page: 1,
            hasMore: false,
            filters: {},
            canPreview: false,
            cachedAt: Date.now(),
          },
        },
      }),
    );
    let release: (v: unknown) => void = () => {};
    answer = (cmd) =>
      cmd === "kovra_ea_library_detail" ? new Promise((r) => (release = r)) : undefined;
    await mount("/ea-library/ea-alpha");
    expect(container.textContent).toContain("正在读取 EA 测评详情");
    expect(container.textContent).toContain("Alpha Trend");
    expect(container.textContent).toContain("0 / 3");
    expect(container.querySelectorAll("[data-run-placeholder]")).toHaveLength(3);
    await act(async () => release({ ea: EA, runs: [RUN] }));
    for (let i = 0; i < 5; i++) await act(async () => new Promise((r) => setTimeout(r, 5)));
    expect(container.textContent).not.toContain("正在读取 EA 测评详情");
    expect(container.querySelectorAll("[data-run-placeholder]")).toHaveLength(0);
    expect(container.textContent).toContain("1 / 1");
  });

  it("opens the video dialog from a card and refuses a link off the allowed domains", async () => {
    answer = (cmd) =>
      cmd === "kovra_ea_library_list"
        ? {
            items: [
              {
                ...EA,
                videoUrl: "https://www.youtube.com/watch?v=1",
                productUrl: "https://evil.example/p",
              },
            ],
            total: 1,
          }
        : undefined;
    await mount("/ea-library");
    const chip = [...container.querySelectorAll("button")].find(
      (b) => b.textContent === "测评视频",
    );
    await act(async () => chip!.click());
    const dialog = document.querySelector('[role="dialog"]')!;
    expect(dialog.textContent).toContain("观看 Alpha Trend 测评视频");
    expect(dialog.textContent).toContain(
      "将通过系统浏览器前往 YouTube，软件内保留测评摘要与数据分析。",
    );
    expect(dialog.textContent).toContain("前往 YouTube 观看");
    expect(dialog.textContent).toContain("打开产品页");
    // The chip opened the dialog, not the detail page.
    expect(container.querySelector('[data-page="ea-library"]')).not.toBeNull();
    const product = [...dialog.querySelectorAll("button")].find(
      (b) => b.textContent === "打开产品页",
    );
    await act(async () => product!.click());
    for (let i = 0; i < 5; i++) await act(async () => new Promise((r) => setTimeout(r, 5)));
    expect(invoke.mock.calls.some(([c]) => c === "plugin:shell|open")).toBe(false);
    expect(document.querySelector('[role="dialog"]')).not.toBeNull();
  });

  it("shows only the last of two quick filter changes", async () => {
    await mount("/ea-library");
    const pending: Record<string, (v: unknown) => void> = {};
    answer = (cmd, args) => {
      if (cmd !== "kovra_ea_library_list") return undefined;
      const category = String(args.category ?? "");
      return new Promise((r) => (pending[category] = r));
    };
    const el = container.querySelector<HTMLSelectElement>('select[aria-label="策略分类"]')!;
    for (const v of ["马丁", "网格"]) {
      await act(async () => {
        el.value = v;
        el.dispatchEvent(new Event("change", { bubbles: true }));
      });
    }
    for (let i = 0; i < 5; i++) await act(async () => new Promise((r) => setTimeout(r, 5)));
    await act(async () =>
      pending["网格"]({ items: [{ ...EA, id: "grid-ea", name: "Grid One" }], total: 1 }),
    );
    await act(async () =>
      pending["马丁"]({ items: [{ ...EA, id: "marti-ea", name: "Marti One" }], total: 1 }),
    );
    for (let i = 0; i < 5; i++) await act(async () => new Promise((r) => setTimeout(r, 5)));
    expect(container.textContent).toContain("Grid One");
    expect(container.textContent).not.toContain("Marti One");
  });

  it("neither reads nor writes the local caches in preview", async () => {
    answer = (cmd) =>
      cmd === "kovra_ea_library_detail" ? { ea: EA, runs: [RUN], preview: true } : undefined;
    await mount("/ea-library/ea-alpha?preview=1");
    expect(container.querySelector('[data-run="run-1"]')).not.toBeNull();
    expect(localStorage.getItem("kovra.eaLibrary.detailCache.v4")).toBeNull();
    expect(invoke.mock.calls.some(([c]) => c === "kovra_ea_library_cached_detail")).toBe(false);
    expect(invoke.mock.calls.find(([c]) => c === "kovra_ea_library_detail")?.[1]).toMatchObject({
      preview: true,
    });
  });

  it("falls back to a detail cached up to seven days ago when the web API fails", async () => {
    const store = (ageMs: number) =>
      localStorage.setItem(
        "kovra.eaLibrary.detailCache.v4",
        JSON.stringify({
          entries: {
            [JSON.stringify({ eaId: "ea-alpha", preview: false })]: {
              cachedAt: Date.now() - ageMs,
              detail: { ea: EA, runs: [RUN] },
            },
          },
        }),
      );
    online = false;
    store(20 * 60_000);
    await mount("/ea-library/ea-alpha");
    expect(container.textContent).toContain("线上详情暂不可用，当前显示上次同步内容。");
    expect(container.querySelector('[data-run="run-1"]')).not.toBeNull();
    act(() => root?.unmount());
    container.remove();
    store(8 * 24 * 3600_000);
    await mount("/ea-library/ea-alpha");
    expect(container.textContent).toContain("EA 测评详情加载失败");
  });
});

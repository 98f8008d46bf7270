// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { useAppStore } from "../../stores/appStore";
import {
  categoryLabel,
  drawdownRows,
  equityLine,
  folderOf,
  groupByCategory,
  kpiCells,
  metaLine,
  previewCards,
  readComponents,
  readTemplates,
  riskCells,
  toggleComponent,
} from "./customReportModel";

const listReportComponents = vi.fn();
const listReportTemplates = vi.fn();
vi.mock("../../api/commandApi", () => ({
  commandApi: { listReportComponents, listReportTemplates },
}));
const { useReportCatalogue } = await import("./useReportCatalogue");

const tt = (k: string, p?: Record<string, unknown>) => (p ? `${k}:${JSON.stringify(p)}` : k);
const components = readComponents({
  components: [
    { id: "kpi_grid", name: "Key", category: "metrics" },
    { id: "equity_curve", name: "Curve", category: "chart" },
    { id: "advanced_risk", name: "Risk", category: "metrics" },
    { id: "ai_summary", name: "Sum", category: "ai" },
    { id: "odd", name: "Odd", category: "extras" },
  ],
});
const templates = readTemplates({
  templates: [
    {
      id: "full_analysis",
      name: "Full",
      description: "d",
      components: ["kpi_grid", "equity_curve", "ai_summary"],
    },
    { id: "quick", name: "Quick", components: ["kpi_grid"] },
  ],
});

describe("custom report rules", () => {
  it("reads missing lists as empty", () => {
    expect(readComponents({})).toEqual([]);
    expect(readTemplates(null)).toEqual([]);
    expect(readTemplates({ templates: [{ id: "x", components: ["a", 3] }] })[0].components).toEqual(
      ["a"],
    );
  });

  it("names the template the selection equals, else a custom combination", () => {
    const full = ["kpi_grid", "equity_curve", "ai_summary"];
    expect(metaLine(components, templates, full, tt)).toBe(
      'custom_report.meta:{"tpl":"Full","n":3,"cats":3}',
    );
    // Removing and re-adding a component moves it to the end.
    const moved = toggleComponent(toggleComponent(full, "kpi_grid"), "kpi_grid");
    expect(moved).toEqual(["equity_curve", "ai_summary", "kpi_grid"]);
    expect(metaLine(components, templates, moved, tt)).toContain("custom_report.custom_combo");
  });

  it("counts an id the engine does not list, but not its category", () => {
    expect(metaLine(components, templates, ["kpi_grid", "ghost"], tt)).toContain('"n":2,"cats":1');
  });

  it("shows preview cards in the fixed order whatever the selection order", () => {
    expect(previewCards(["ai_summary", "kpi_grid", "equity_curve", "ghost"])).toEqual([
      "kpi_grid",
      "equity_curve",
      "ai_summary",
    ]);
  });

  it("groups by first appearance of each category", () => {
    expect(groupByCategory(components).map((g) => [g.category, g.items.map((i) => i.id)])).toEqual([
      ["metrics", ["kpi_grid", "advanced_risk"]],
      ["chart", ["equity_curve"]],
      ["ai", ["ai_summary"]],
      ["extras", ["odd"]],
    ]);
    expect(["metrics", "chart", "table", "ai", "extras"].map((c) => categoryLabel(c, tt))).toEqual([
      "custom_report.cat_metrics",
      "custom_report.cat_chart",
      "custom_report.cat_table",
      "AI",
      "extras",
    ]);
  });

  it.each([
    ["D:\\reports\\r1.html", "D:\\reports"],
    ["/home/u/.local/share/Kovra/reports/r.html", "/home/u/.local/share/Kovra/reports"],
    ["report.html", "report.html"],
  ])("opens the folder of %s", (path, folder) => expect(folderOf(path)).toBe(folder));

  it("words the key figures with their tones", () => {
    const cells = kpiCells(
      {
        net_profit: -120.5,
        win_rate: 55,
        profit_factor: 0,
        sharpe: 1.2,
        max_drawdown_pct: 12.3456,
        trade_count: 42,
        expectancy: 3,
        sortino: -0.5,
      },
      tt,
    );
    expect(cells.map((c) => [c.value, c.tone])).toEqual([
      ["-$120.50", "bad"],
      ["55.00%", "good"],
      ["N/A", null],
      ["1.20", "good"],
      ["12.35%", "bad"],
      ["42", null],
      ["$3.00", "good"],
      ["-0.50", "bad"],
    ]);
  });

  it("leaves out the annual return when annualising is not allowed", () => {
    const cells = riskCells(
      { net_profit: 300, max_drawdown_abs: 100, cagr: 80, analysis_span_days: 10 },
      tt,
    );
    expect(cells.map((c) => c.value)).toEqual(["3.00", "—", "0.00"]);
  });

  it("gives growth only above a zero balance", () => {
    expect(equityLine({ initial_balance: 1000, final_balance: 1250, net_profit: 250 })).toEqual({
      initial: "$1,000.00",
      final: "$1,250.00",
      growth: "25.00%",
      gain: true,
    });
    expect(equityLine({ initial_balance: 0, final_balance: 5 }).growth).toBe("N/A");
  });

  it("lists the five deepest drawdowns", () => {
    const rows = drawdownRows({
      drawdowns: Array.from({ length: 7 }, (_, i) => ({
        depth_abs: 100 - i,
        depth_pct: 10 - i,
        duration_days: i,
        recovered: i % 2 === 0,
      })),
    });
    expect(rows).toHaveLength(5);
    expect(rows[0]).toEqual({
      n: 1,
      depth: "$100.00",
      depthPct: "10.00%",
      duration: "0 天",
      recovered: true,
    });
    expect(drawdownRows(null)).toEqual([]);
  });

  it("rounds durations and shows a dash for figures a drawdown lacks", () => {
    const [row] = drawdownRows({ drawdowns: [{ duration_days: 84.41427083333333 }] });
    expect([row.depth, row.depthPct, row.duration]).toEqual(["—", "—", "84.41 天"]);
  });
});

describe("report catalogue", () => {
  beforeEach(() => {
    listReportComponents.mockReset();
    listReportTemplates.mockReset();
  });

  it("loads both lists when the engine is ready and selects the full analysis", async () => {
    useAppStore.setState({ sidecarStatus: "starting" });
    listReportComponents.mockResolvedValue({
      components: [{ id: "kpi_grid", name: "K", category: "metrics" }],
    });
    listReportTemplates.mockResolvedValue({
      templates: [{ id: "full_analysis", name: "F", components: ["kpi_grid"] }],
    });
    const picked: string[][] = [];
    const h = await renderHook(() => useReportCatalogue((ids) => picked.push(ids)), {});
    expect(listReportComponents).not.toHaveBeenCalled();
    expect(h.current.error).toBeNull();
    act(() => useAppStore.setState({ sidecarStatus: "ready" }));
    await flush();
    expect(h.current.components).toHaveLength(1);
    expect(picked).toEqual([["kpi_grid"]]);
    // A restart of the engine asks again and selects the template again.
    act(() => useAppStore.setState({ sidecarStatus: "starting" }));
    act(() => useAppStore.setState({ sidecarStatus: "ready" }));
    await flush();
    expect(listReportTemplates).toHaveBeenCalledTimes(2);
    expect(picked).toHaveLength(2);
    await h.unmount();
  });

  it("empties both lists and keeps the error when either fails", async () => {
    useAppStore.setState({ sidecarStatus: "ready" });
    listReportComponents.mockResolvedValue({ components: [{ id: "a", name: "A", category: "x" }] });
    listReportTemplates.mockRejectedValue({ code: "RPC.TIMEOUT", message: "slow" });
    const h = await renderHook(() => useReportCatalogue(() => undefined), {});
    await flush();
    expect(h.current.components).toEqual([]);
    expect(h.current.templates).toEqual([]);
    expect(h.current.error).toBeTruthy();
    await h.unmount();
  });
});

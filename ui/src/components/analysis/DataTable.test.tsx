// @vitest-environment jsdom
import { act } from "react";
import { describe, expect, it } from "vitest";
import { formatMoneyOrDash, formatPercentOrDash } from "../../lib/format";
import { mount } from "../../lib/render-hook.testing";
import { DataTable, DataTableHead, nextSort, sortRows, type DataColumn } from "./DataTable";

interface Row {
  name: string;
  pnl: number | null;
  rate?: number;
}
const rows: Row[] = [
  { name: "b", pnl: 5, rate: 50 },
  { name: "a10", pnl: null, rate: Number.NaN },
  { name: "a2", pnl: -12.5 },
  { name: "c", pnl: 5, rate: 0 },
];
const columns: DataColumn<Row>[] = [
  { key: "name", label: "Name", value: (r) => r.name },
  { key: "pnl", label: "P/L", align: "right", value: (r) => r.pnl, format: formatMoneyOrDash },
  { key: "rate", label: "Win", align: "right", value: (r) => r.rate, format: formatPercentOrDash },
];
const names = (list: Row[]) => list.map((r) => r.name);

describe("sortRows", () => {
  it.each<[string, "asc" | "desc" | null, string[]]>([
    ["pnl", "desc", ["b", "c", "a2", "a10"]],
    ["pnl", "asc", ["a2", "b", "c", "a10"]],
    ["rate", "asc", ["c", "b", "a10", "a2"]],
    ["rate", "desc", ["b", "c", "a10", "a2"]],
    ["name", "asc", ["a2", "a10", "b", "c"]],
    ["nope", "asc", ["b", "a10", "a2", "c"]],
    ["pnl", null, ["b", "a10", "a2", "c"]],
  ])("by %s %s, missing values last and ties stable", (key, dir, want) =>
    expect(names(sortRows(rows, columns, dir ? { key, dir } : null))).toEqual(want),
  );

  it("cycles a column through descending, ascending and the table's order", () => {
    const a = nextSort(null, "pnl");
    const b = nextSort(a, "pnl");
    expect([a, b, nextSort(b, "pnl"), nextSort(b, "name")]).toEqual([
      { key: "pnl", dir: "desc" },
      { key: "pnl", dir: "asc" },
      null,
      { key: "name", dir: "desc" },
    ]);
  });
});

describe("DataTable", () => {
  const cells = (c: HTMLElement) =>
    Array.from(c.querySelectorAll("tbody tr")).map((tr) =>
      Array.from(tr.querySelectorAll("td")).map((td) => td.textContent),
    );

  it("formats cells and shows a dash, never zero, for what is missing", async () => {
    const { container, unmount } = await mount(
      <DataTable columns={columns} rows={rows} rowKey={(r) => r.name} />,
    );
    expect(cells(container)).toEqual([
      ["b", "$5.00", "50.00%"],
      ["a10", "—", "—"],
      ["a2", "-$12.50", "—"],
      ["c", "$5.00", "0.00%"],
    ]);
    const th = container.querySelectorAll("th");
    expect(th[1].className).toContain("text-right");
    expect(container.querySelectorAll("td")[1].className).toContain("text-right");
    await unmount();
  });

  it("sorts on a header click and marks the sorted column", async () => {
    const { container, unmount } = await mount(
      <DataTable columns={columns} rows={rows} rowKey={(r) => r.name} />,
    );
    const button = container.querySelector<HTMLButtonElement>("[data-sort-key=pnl]")!;
    await act(async () => button.click());
    expect(cells(container).map((r) => r[0])).toEqual(["b", "c", "a2", "a10"]);
    expect(container.querySelectorAll("th")[1].getAttribute("aria-sort")).toBe("descending");
    await act(async () => button.click());
    expect(cells(container).map((r) => r[0])).toEqual(["a2", "b", "c", "a10"]);
    await unmount();
  });

  it("draws custom cells and leaves columns without a value unsortable", async () => {
    const custom: DataColumn<Row>[] = [
      { key: "badge", label: "Badge", render: (r) => <b>{r.name.toUpperCase()}</b> },
      { key: "plain", label: "Plain", value: (r) => r.pnl, sortable: false },
    ];
    const { container, unmount } = await mount(
      <DataTable columns={custom} rows={rows.slice(0, 2)} rowKey={(r) => r.name} />,
    );
    expect(container.querySelectorAll("button")).toHaveLength(0);
    expect(cells(container)).toEqual([
      ["B", "5"],
      ["A10", "—"],
    ]);
    await unmount();
  });

  it("marks only the sorted column of a header sorted elsewhere", async () => {
    const { container, rerender, unmount } = await mount(
      <table>
        <DataTableHead
          columns={[
            { key: "pips", label: "Pips", sortable: true, attrs: { "data-col": "pips" } },
            { key: "lots", label: "Lots", sortable: true },
          ]}
          sort={{ key: "pips", dir: "asc" }}
          onSort={() => {}}
        />
      </table>,
    );
    const text = () => Array.from(container.querySelectorAll("th")).map((h) => h.textContent);
    expect(text()).toEqual(["Pips▲", "Lots"]);
    expect(container.querySelector("[data-col=pips]")?.getAttribute("aria-sort")).toBe("ascending");
    await rerender(
      <table>
        <DataTableHead
          columns={[{ key: "pips", label: "Pips", sortable: true }]}
          sort={{ key: "pips", dir: "desc" }}
          onSort={() => {}}
        />
      </table>,
    );
    expect(text()).toEqual(["Pips▼"]);
    await unmount();
  });

  it("draws a plain header row for hand-written bodies", async () => {
    const { container, unmount } = await mount(
      <table>
        <DataTableHead columns={[{ label: "#" }, { label: "Net", align: "right" }]} />
      </table>,
    );
    const th = container.querySelectorAll("th");
    expect(Array.from(th).map((h) => h.textContent)).toEqual(["#", "Net"]);
    expect(th[1].className).toContain("text-right");
    expect(container.querySelector("button")).toBeNull();
    await unmount();
  });
});

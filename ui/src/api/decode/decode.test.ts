import { describe, expect, it } from "vitest";
import {
  decodeAccountList,
  decodeCorePack,
  decodeEaRuns,
  decodeImportList,
  decodeTradePage,
} from "./index";

function b64(bytes: Uint8Array): string {
  let s = "";
  bytes.forEach((b) => (s += String.fromCharCode(b)));
  return btoa(s);
}
function packed(times: bigint[], values: number[]) {
  const t = new DataView(new ArrayBuffer(times.length * 8));
  times.forEach((x, i) => t.setBigInt64(i * 8, x, true));
  const v = new DataView(new ArrayBuffer(values.length * 8));
  values.forEach((x, i) => v.setFloat64(i * 8, x, true));
  return {
    __kvtv__: 1,
    time_key: "time",
    value_key: "equity",
    n: times.length,
    t: b64(new Uint8Array(t.buffer)),
    v: b64(new Uint8Array(v.buffer)),
  };
}

describe("decodeCorePack", () => {
  const cases: [string, unknown, ReturnType<typeof decodeCorePack>][] = [
    ["null answer", null, { metrics: {}, monthly: null, sessions: null, distribution: null }],
    ["list answer", [1, 2], { metrics: {}, monthly: null, sessions: null, distribution: null }],
    ["missing keys", {}, { metrics: {}, monthly: null, sessions: null, distribution: null }],
    [
      "null parts and figures",
      { metrics: { net_profit: null, win_rate: 0.5 }, monthly: null, sessions: "x" },
      {
        metrics: { net_profit: null, win_rate: 0.5 },
        monthly: null,
        sessions: null,
        distribution: null,
      },
    ],
    [
      "all parts",
      { metrics: { n: 1 }, monthly: { matrix: [] }, sessions: { a: 1 }, distribution: { b: 2 } },
      { metrics: { n: 1 }, monthly: { matrix: [] }, sessions: { a: 1 }, distribution: { b: 2 } },
    ],
  ];
  it.each(cases)("%s", (_, raw, expected) => {
    expect(decodeCorePack(raw)).toEqual(expected);
  });

  it("expands packed series in the metrics", () => {
    const pack = decodeCorePack({ metrics: { equity_curve: packed([86400n], [101.5]) } });
    expect(pack.metrics.equity_curve).toEqual([{ time: "1970-01-02T00:00:00Z", equity: 101.5 }]);
  });

  it("leaves a malformed packed series as it came", () => {
    const bad = { ...packed([1n], [1]), t: "!!" };
    expect(decodeCorePack({ metrics: { curve: bad } }).metrics.curve).toEqual(bad);
  });
});

describe("list decoders", () => {
  it.each([
    ["null", null, []],
    ["object", { id: "a" }, []],
    ["rows without id or with a number id", [{ name: "x" }, { id: 3 }, null, "a"], []],
    ["missing name", [{ id: "a" }], [{ id: "a", name: "" }]],
    ["full row", [{ id: "a", name: "N", broker: null }], [{ id: "a", name: "N", broker: null }]],
  ])("accounts: %s", (_, raw, expected) => {
    expect(decodeAccountList(raw)).toEqual(expected);
  });

  it.each([
    ["null", null, []],
    ["mixed", [{ id: 1 }, null, 2, [3]], [{ id: 1 }]],
  ])("imports: %s", (_, raw, expected) => {
    expect(decodeImportList(raw)).toEqual(expected);
  });

  it.each([
    ["null", null, { rows: [], total: null }],
    ["missing rows", { total: 4 }, { rows: [], total: 4 }],
    ["text total", { rows: [{ a: 1 }], total: "4" }, { rows: [{ a: 1 }], total: null }],
    ["rows", { rows: [{ a: 1 }, null], total: 1 }, { rows: [{ a: 1 }], total: 1 }],
  ])("trades: %s", (_, raw, expected) => {
    expect(decodeTradePage(raw)).toEqual(expected);
  });

  it.each([
    ["wrapped", { runs: [{ id: "r" }] }, [{ id: "r" }]],
    ["bare list", [{ id: "r" }], [{ id: "r" }]],
    ["missing runs", {}, []],
    ["null", null, []],
  ])("EA runs: %s", (_, raw, expected) => {
    expect(decodeEaRuns(raw)).toEqual(expected);
  });
});

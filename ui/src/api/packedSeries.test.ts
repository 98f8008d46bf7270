import { describe, expect, it } from "vitest";
import { expandPackedSeries, utcTimeText } from "./packedSeries";

function b64(bytes: Uint8Array): string {
  let s = "";
  bytes.forEach((b) => (s += String.fromCharCode(b)));
  return btoa(s);
}
function pack(times: bigint[], values: number[], extra: Record<string, unknown> = {}) {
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
    ...extra,
  };
}

describe("expandPackedSeries", () => {
  it("expands nested series into records with UTC time texts", () => {
    const result = expandPackedSeries({
      metrics: { curve: pack([1709622000n, 0n], [10000.5, -3]) },
      list: [pack([], [])],
    }) as Record<string, any>;
    expect(result.metrics.curve).toEqual([
      { time: "2024-03-05T07:00:00Z", equity: 10000.5 },
      { time: "1970-01-01T00:00:00Z", equity: -3 },
    ]);
    expect(result.list[0]).toEqual([]);
  });

  it("accepts a numeric text count", () => {
    expect(expandPackedSeries(pack([86400n], [1], { n: "1" }))).toEqual([
      { time: "1970-01-02T00:00:00Z", equity: 1 },
    ]);
  });

  it.each([
    ["a non-finite value", pack([1n], [NaN])],
    ["an infinite value", pack([1n], [Infinity])],
    ["a wrong byte count", { ...pack([1n], [1]), n: 2 }],
    ["undecodable base64", { ...pack([1n], [1]), t: "***" }],
    ["a text marker", { ...pack([1n], [1]), __kvtv__: "1" }],
    ["a time beyond 2^53", pack([2n ** 60n], [1])],
    ["a negative count", { ...pack([], []), n: -1 }],
  ])("leaves %s as it came", (_label, packed) => {
    const copy = JSON.parse(JSON.stringify(packed));
    expect(expandPackedSeries(packed)).toEqual(copy);
  });

  it("writes two-digit fields and full years", () => {
    expect(utcTimeText(Date.UTC(2020, 2, 1, 16, 44, 5))).toBe("2020-03-01T16:44:05Z");
  });
});

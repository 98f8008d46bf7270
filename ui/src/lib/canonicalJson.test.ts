import { describe, expect, it } from "vitest";
import { canonicalJson, fnv1a32 } from "./canonicalJson";
import { instantStorageKey } from "../cache/instantResource";

describe("fnv1a32 against the published 32-bit FNV-1a vectors", () => {
  it.each([
    ["", 0x811c9dc5],
    ["a", 0xe40c292c],
    ["foobar", 0xbf9cf968],
  ])("%j", (text, expected) => {
    expect(fnv1a32(text)).toBe(expected.toString(36));
  });
  it("hashes UTF-16 code units, not bytes", () => {
    // "中" is one code unit 0x4e2d: one xor and one multiply
    const h = Math.imul(2166136261 ^ 0x4e2d, 16777619) >>> 0;
    expect(fnv1a32("中")).toBe(h.toString(36));
  });
});

describe("canonicalJson", () => {
  it.each([
    [undefined, "undefined"],
    [null, "null"],
    [1.5, "1.5"],
    ["x", '"x"'],
    [[1, undefined, "a"], '[1,undefined,"a"]'],
    [{ b: 2, a: { d: 1, c: [true] } }, '{"a":{"c":[true],"d":1},"b":2}'],
    [{ a: 1, b: undefined }, '{"a":1,"b":undefined}'],
  ])("%j", (value, text) => {
    expect(canonicalJson(value)).toBe(text);
  });
  it("gives one storage key for objects that differ only in member order", () => {
    expect(instantStorageKey({ a: 1, b: [2, 3] })).toBe(instantStorageKey({ b: [2, 3], a: 1 }));
    expect(instantStorageKey("plain")).toBe(`kovra.instantResource.v1:${fnv1a32("plain")}`);
  });
});

import { describe, expect, it } from "vitest";
import { commandScore } from "./commandScore";

describe("commandScore", () => {
  it.each<[string, string, number]>([
    ["profit factor", "pf", 0.891],
    ["upfront", "pf", 0.17],
    ["abc", "abc", 1],
    ["abcd", "abc", 0.99],
    ["Abc", "abc", 0.9999],
  ])("%j against %j", (text, query, score) => {
    expect(commandScore(text, query)).toBeCloseTo(score, 2);
  });

  it.each<[string, string]>([
    ["风险 › 压力测试 风险 risk stress-suite stress-scenarios stress-test", "stress-test"],
    ["Main Account (IC Markets) IC Markets 123456 USD", "123456"],
    ["a-b c", "a b"],
  ])("%j matches %j", (text, query) => expect(commandScore(text, query)).toBeGreaterThan(0));

  it("gives 0 when the characters do not occur", () => {
    expect(commandScore("工作总览", "xyz")).toBe(0);
  });

  it("lets a swapped pair match at a tenth", () => {
    expect(commandScore("ba", "ab")).toBeCloseTo(0.1, 5);
  });

  it("prefers word starts over letters inside words", () => {
    expect(commandScore("profit factor", "pf")).toBeGreaterThan(commandScore("upfront", "pf"));
  });
});

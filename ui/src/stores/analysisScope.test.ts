import { describe, expect, it } from "vitest";
import { buildScope, mixedCurrencies } from "./analysisScope";
import type { AccountRow, ActiveProject } from "./types";

const accounts = [
  { id: "usd", name: "A", currency: "USD" },
  { id: "jpy", name: "B", currency: "JPY" },
  { id: "usd2", name: "C", currency: "usd" },
  { id: "none", name: "D" },
] as AccountRow[];
const project = (accountIds: string[]): ActiveProject => ({
  id: "p",
  name: "P",
  accountIds,
  dateFrom: null,
  dateTo: null,
  filter: {},
  baseCurrency: "USD",
});

describe("currencies of a scope", () => {
  it.each<[string, ActiveProject | null, string | null, string[], string[] | null]>([
    ["a project of dollars and yen", project(["usd", "jpy"]), null, ["JPY", "USD"], ["JPY", "USD"]],
    ["one currency in any case", project(["usd", "usd2", "none"]), null, ["USD"], null],
    ["accounts the list does not hold", project(["usd", "gone"]), null, ["USD"], null],
    ["a yen account", null, "jpy", ["JPY"], null],
    ["no account", null, null, [], null],
  ])("%s", (_, p, accountId, currencies, mixed) => {
    const scope = buildScope(p, accountId, accounts);
    expect(scope.currencies).toEqual(currencies);
    expect(mixedCurrencies(scope)).toEqual(mixed);
  });
});

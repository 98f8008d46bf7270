import { describe, expect, it } from "vitest";
import { isBuiltCommand, isBuiltMethod } from "./builtCommands";
import { commandTable } from "./generated/commands";

describe("built commands", () => {
  it.each<[string, boolean]>([
    ["getCorePack", true],
    ["listTrades", true],
    ["listAccountsLocal", true],
    ["listAccounts", true],
    ["psychologySummary", true],
    ["attributionCompute", true],
    ["cohortCompute", true],
    ["currencyExposureCompute", true],
    ["lifecycleCompute", true],
    ["eaLibraryCachedRuns", true],
    ["authState", true],
    ["noSuchMethod", false],
  ])("%s is built: %s", (method, built) => expect(isBuiltMethod(method as never)).toBe(built));

  it("knows every command the client can send as built", () => {
    const unbuilt = commandTable.filter((e) => !isBuiltCommand(e.command)).map((e) => e.command);
    expect(unbuilt).toEqual([]);
  });
});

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

  it("knows every command the client can send, and some are not built yet", () => {
    const built = commandTable.filter((e) => isBuiltCommand(e.command));
    expect(built.length).toBeGreaterThan(50);
    expect(built.length).toBeLessThan(commandTable.length);
  });
});

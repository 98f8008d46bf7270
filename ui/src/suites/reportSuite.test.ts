import { describe, expect, it, vi } from "vitest";
import { initialTab, suiteBySub } from "./suiteDefinitions";

const warmRoute = vi.fn();
vi.mock("../routing/preload", () => ({ warmRoute }));
const { suiteTabs } = await import("./SuitePage");

describe("report suite", () => {
  const suite = suiteBySub("export")!;

  it("holds the report, periodic and backup tabs under its own storage key", () => {
    expect(suite.storageKey).toBe("subtab:report-suite");
    expect(suite.tabs.map((x) => x.id)).toEqual(["report", "periodic", "backup"]);
  });

  it.each<[string, string | null, string]>([
    ["#backup", "periodic", "backup"],
    ["", "periodic", "periodic"],
    ["#nothing", null, "report"],
    ["#nothing", "backup", "backup"],
  ])("fragment %j with %j stored opens %s", (frag, stored, tab) =>
    expect(initialTab(suite, frag, stored)).toBe(tab),
  );

  it("warms the backup list only when the backup tab is preloaded", async () => {
    const tabs = suiteTabs(suite);
    await tabs.find((x) => x.id === "report")!.preload();
    await tabs.find((x) => x.id === "periodic")!.preload();
    expect(warmRoute).not.toHaveBeenCalled();
    await tabs.find((x) => x.id === "backup")!.preload();
    expect(warmRoute).toHaveBeenCalledWith("/backup", "normal");
  });
});

// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { compareVersions } from "./versions";

describe("compareVersions", () => {
  it.each<[string, string, number]>([
    ["1.0.10", "1.0.9", 1],
    ["1.0", "1.0.0", 0],
    [" 1.2 ", "1.10", -1],
    ["1.0.x", "1.0.1", 1],
  ])("%s vs %s", (a, b, r) => expect(compareVersions(a, b)).toBe(r));
});

const invoke = vi.fn();
vi.mock("../shell/ipc", () => ({ invoke: (...a: unknown[]) => invoke(...a) }));
vi.mock("../shell/events", () => ({ listen: () => Promise.resolve(() => undefined) }));

describe("update store", () => {
  beforeEach(() => {
    vi.resetModules();
    localStorage.clear();
    invoke.mockReset();
  });

  it("drops a stored update that is not newer than this version", async () => {
    localStorage.setItem(
      "kovra.cachedAvailableUpdate.v1",
      JSON.stringify({ storedAt: 1, result: { available: true, latestVersion: "1.0.131" } }),
    );
    const { useUpdateStore } = await import("./updateStore");
    const { badgeText } = await import("./UpdateBadge");
    expect(useUpdateStore.getState().status).toBe("idle");
    expect(localStorage.getItem("kovra.cachedAvailableUpdate.v1")).toBeNull();
    expect(badgeText(useUpdateStore.getState())).toBe("v1.0.131");
  });

  it("offers a stored newer update from the start", async () => {
    localStorage.setItem(
      "kovra.cachedAvailableUpdate.v1",
      JSON.stringify({ storedAt: 1, result: { available: true, latestVersion: "1.1.0" } }),
    );
    const { useUpdateStore } = await import("./updateStore");
    const { badgeText } = await import("./UpdateBadge");
    expect(useUpdateStore.getState().status).toBe("available");
    expect(badgeText(useUpdateStore.getState())).toBe("发现新版本 1.1.0");
  });

  it.each<[string, string | null, boolean, boolean]>([
    ["a dismissed version opens no dialog", "2.0.0", false, false],
    ["a new version opens it", "1.9.0", false, true],
    ["a mandatory one always opens it", "2.0.0", true, true],
  ])("%s", async (_l, dismissed, mandatory, open) => {
    if (dismissed) localStorage.setItem("kovra.dismissedUpdateVersion", dismissed);
    invoke.mockResolvedValue({
      available: true,
      latestVersion: "2.0.0",
      mandatory,
      currentVersion: "1.0.131",
    });
    const { useUpdateStore } = await import("./updateStore");
    await useUpdateStore.getState().checkForUpdates({ silent: true });
    expect(useUpdateStore.getState().dialogOpen).toBe(open);
    expect(useUpdateStore.getState().status).toBe("available");
  });

  it("never downloads a record without url or digest", async () => {
    const { downloadPayload } = await import("./updateStore");
    expect(downloadPayload({ available: true, latestVersion: "2.0.0", sha256: "x" })).toBeNull();
    expect(
      downloadPayload({
        available: true,
        latestVersion: "2.0.0",
        sha256: "x",
        url: "u",
        channel: "beta",
      }),
    ).toMatchObject({ version: "2.0.0", channel: "beta" });
  });

  it("stores nothing when a mandatory dialog is dismissed", async () => {
    invoke.mockResolvedValue({ available: true, latestVersion: "2.0.0", mandatory: true });
    const { useUpdateStore } = await import("./updateStore");
    await useUpdateStore.getState().checkForUpdates({ silent: true });
    useUpdateStore.getState().dismissUpdateDialog();
    expect(localStorage.getItem("kovra.dismissedUpdateVersion")).toBeNull();
    expect(useUpdateStore.getState().dialogOpen).toBe(false);
  });
});

import { describe, expect, it } from "vitest";
import {
  currentVersionText,
  latestVersionText,
  updateCardActions,
  updateStatusLine,
  type UpdateCardInputs,
} from "./updateCardModel";
import type { UpdateStatus } from "../../update/updateStore";

const found = { available: true, latestVersion: "1.0.132", currentVersion: "1.0.131" };
const card = (status: UpdateStatus, o: Partial<UpdateCardInputs> = {}): UpdateCardInputs => ({
  status,
  result: null,
  cachedAvailableUpdate: null,
  lastCheckedAt: null,
  lastError: null,
  ...o,
});

describe("software-update card", () => {
  it.each<[string, UpdateCardInputs, string, Record<string, unknown>?]>([
    ["checking", card("checking"), "status_checking"],
    ["available", card("available", { result: found }), "status_available", { version: "1.0.132" }],
    ["downloading", card("downloading", { result: found }), "status_downloading"],
    ["downloaded", card("downloaded", { result: found }), "status_downloaded"],
    ["installing", card("installing", { result: found }), "status_installing"],
    ["error", card("error"), "status_error"],
    [
      "error text",
      card("error", { lastError: "x" }),
      "status_error_with_message",
      { message: "x" },
    ],
    ["checked", card("no-update", { lastCheckedAt: 0 }), "status_checked_at", { time: "T0" }],
    ["never checked", card("idle"), "keep_latest_desc"],
  ])("status line while %s", (_l, s, key, values) => {
    const [k, v] = updateStatusLine(s, (ms) => `T${ms}`);
    expect(k).toBe(`settings.update.${key}`);
    expect(v).toEqual(values);
  });

  it("shows the versions", () => {
    expect(currentVersionText(card("idle"))).toBe("v1.0.131");
    expect(currentVersionText(card("no-update", { result: { currentVersion: "1.0.200" } }))).toBe(
      "v1.0.200",
    );
    expect(latestVersionText(card("idle"))).toBe("-");
    expect(latestVersionText(card("error", { cachedAvailableUpdate: found }))).toBe("v1.0.132");
  });

  it.each<[UpdateCardInputs, string]>([
    [card("idle"), ""],
    [card("error"), "view"],
    [card("available", { result: found }), "download view"],
    [card("downloaded", { result: found }), "install view"],
  ])("actions %#", (s, names) => {
    const a = updateCardActions(s);
    const on = (["install", "download", "view"] as const).filter((k) => a[k]);
    expect(on.join(" ")).toBe(names);
  });
});

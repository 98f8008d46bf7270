// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import {
  canDownload,
  channelLabelKey,
  dateText,
  isCheckingView,
  isErrorView,
  noteLines,
  percent,
  progressMessage,
  progressShown,
  sizeText,
  stepStates,
  type DialogInputs,
} from "./dialogModel";
import type { UpdateStatus } from "./updateStore";

const update = { available: true, latestVersion: "1.0.132", url: "u", sha256: "h" };
const state = (status: UpdateStatus, o: Partial<DialogInputs> = {}): DialogInputs => ({
  status,
  result: null,
  cachedAvailableUpdate: null,
  downloaded: null,
  progress: null,
  ...o,
});

describe("update dialog views", () => {
  it.each<[string, DialogInputs, boolean, boolean]>([
    ["checking without an update", state("checking"), true, false],
    [
      "checking with a cached update",
      state("checking", { cachedAvailableUpdate: update }),
      false,
      false,
    ],
    ["failed without an update", state("error"), false, true],
    [
      "failed with a cached update",
      state("error", { cachedAvailableUpdate: update }),
      false,
      false,
    ],
    ["idle", state("idle"), false, false],
  ])("%s", (_l, s, checking, error) => {
    expect(isCheckingView(s)).toBe(checking);
    expect(isErrorView(s)).toBe(error);
  });

  it.each<[Record<string, unknown> | null, boolean]>([
    [update, true],
    [{ ...update, url: undefined }, false],
    [{ ...update, sha256: "" }, false],
    [{ ...update, latestVersion: undefined }, false],
    [null, false],
  ])("download possible for %j: %s", (u, ok) => expect(canDownload(u)).toBe(ok));

  it.each<[DialogInputs, boolean, number]>([
    [state("downloading", { progress: { done: 0, progress: 0 } }), false, 0],
    [state("downloading", { progress: { done: 512, total: 1024, progress: 0.5 } }), true, 50],
    [state("downloading", { progress: { done: 1, progress: 0.004 } }), true, 0],
    [state("downloaded", { progress: { progress: 1 } }), true, 100],
    [state("installing"), true, 0],
    [state("available", { progress: { done: 10, progress: 0.2 } }), false, 20],
  ])("progress shown %#", (s, shown, pct) => {
    expect(progressShown(s)).toBe(shown);
    expect(percent(s.progress)).toBe(pct);
  });

  it("walks the four steps", () => {
    const names = (s: DialogInputs) => stepStates(s).join(" ");
    expect(names(state("available"))).toBe("active idle idle idle");
    expect(names(state("downloading"))).toBe("idle active idle idle");
    expect(names(state("downloaded", { downloaded: { version: "1.0.132" } }))).toBe(
      "done done done idle",
    );
    expect(names(state("installing", { downloaded: { version: "1.0.132" } }))).toBe(
      "done idle idle active",
    );
  });
});

describe("update dialog formats", () => {
  it.each<[unknown, string]>([
    [undefined, "-"],
    [null, "-"],
    [0, "-"],
    [-5, "-"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1.0 MB"],
    [52_428_800, "50.0 MB"],
    [512, "1 KB"],
  ])("size %j → %s", (bytes, text) => expect(sizeText(bytes)).toBe(text));

  it("shows a date that does not parse as it came", () => {
    expect(dateText(undefined)).toBe("-");
    expect(dateText("soon")).toBe("soon");
    expect(dateText("2026-06-08T10:00:00+08:00", "en-US")).toBe("6/8/2026");
  });

  it.each<[unknown, string]>([
    [undefined, "channel_stable"],
    [" Stable ", "channel_stable"],
    ["Beta", "channel_beta"],
    ["nightly", "channel_default"],
  ])("channel %j", (c, key) => expect(channelLabelKey(c)).toBe(`components.app_update.${key}`));

  const t = (k: string) => k.split(".").pop() ?? k;
  it.each<[unknown, UpdateStatus, string]>([
    ["正在下载安装包", "downloading", "正在下载安装包"],
    ["  正在启动安装程序 ", "installing", "正在启动安装程序"],
    ["SHA256 mismatch", "downloading", "msg_downloading"],
    ["size expected 10 got 9", "downloaded", "msg_verified"],
    ["Manifest refused", "installing", "msg_installing"],
    ["kovra_update_download failed", "idle", "msg_preparing"],
    ["", "downloading", "msg_downloading"],
    [undefined, "available", "msg_preparing"],
  ])("progress message %j while %s", (m, status, text) =>
    expect(progressMessage(m, status, t)).toBe(text),
  );

  it("renders release notes line by line", () => {
    expect(noteLines("# 新版本\r\n\r\n修复若干问题")).toEqual(["新版本", null, "修复若干问题"]);
    expect(noteLines("## a\n   \n#b")).toEqual(["a", null, "b"]);
    expect(noteLines(undefined)).toEqual([]);
  });
});

// @vitest-environment jsdom
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

const shellOpen = vi.fn(async (_path: string) => undefined);
vi.mock("../../shell/window", () => ({ openExternal: (p: string) => shellOpen(p) }));
const domainsReply = vi.fn(async (): Promise<unknown> => ({
  domains: [
    "vesko.example",
    "download.vesko.example",
    "youtube.com",
    "youtu.be",
    "bilibili.com",
    "b23.tv",
  ],
  siteDomain: "vesko.example",
}));
vi.mock("../../api/commandApi", () => ({
  commandApi: { eaLibraryLinkDomains: () => domainsReply() },
}));
const toasts = { error: vi.fn(), success: vi.fn() };
vi.mock("sonner", () => ({ toast: toasts }));

const { checkLink, copySafeLink, openSafeLink, videoPlatform } = await import("./links");
const { initTranslations } = await import("../../i18n");
beforeAll(() => initTranslations());
beforeEach(() => {
  shellOpen.mockReset();
  toasts.error.mockReset();
  toasts.success.mockReset();
});

const DOMAINS = ["vesko.example", "youtube.com", "youtu.be"];

describe("link check", () => {
  it.each<[string, string | null]>([
    ["https://vesko.example/review/1", null],
    ["https://www.youtube.com/watch?v=1", null],
    ["https://m.shop.vesko.example/x", null],
    ["  https://YOUTU.BE/abc  ", null],
    ["http://www.youtube.com/watch?v=1", "仅支持 HTTPS 外部链接"],
    ["javascript:alert(1)", "仅支持 HTTPS 外部链接"],
    ["https://evil.example/vesko.example", "该外部链接不在允许打开的域名范围内"],
    ["https://notyoutube.com/x", "该外部链接不在允许打开的域名范围内"],
    ["https://youtube.com.evil.example/x", "该外部链接不在允许打开的域名范围内"],
    ["not a link", "链接格式无效"],
    ["", "链接格式无效"],
  ])("%j", (url, reason) => {
    const c = checkLink(url, DOMAINS);
    expect(c.ok ? null : c.reason).toBe(reason);
  });
});

describe("video platform by host", () => {
  it.each<[string, string]>([
    ["https://www.youtube.com/watch?v=1", "youtube"],
    ["https://youtu.be/x", "youtube"],
    ["https://www.bilibili.com/video/BV1", "bilibili"],
    ["https://b23.tv/x", "bilibili"],
    ["https://vesko.example/video/1", "site"],
    ["https://video.vesko.example/1", "site"],
    ["https://vimeo.com/1", "external"],
    ["nonsense", "external"],
  ])("%s → %s", (url, platform) => expect(videoPlatform(url, "vesko.example")).toBe(platform));

  it("has no own site without its domain", () =>
    expect(videoPlatform("https://vesko.example/x", "")).toBe("external"));
});

describe("safe opener", () => {
  it("opens an allowed link with the shell and then runs the callback", async () => {
    const done = vi.fn();
    expect(await openSafeLink("https://www.bilibili.com/video/1", done)).toBe(true);
    expect(shellOpen).toHaveBeenCalledWith("https://www.bilibili.com/video/1");
    expect(done).toHaveBeenCalled();
  });

  it("refuses a foreign or plain-http link with the reason and opens nothing", async () => {
    const done = vi.fn();
    expect(await openSafeLink("http://www.youtube.com/x", done)).toBe(false);
    expect(await openSafeLink("https://evil.example/x", done)).toBe(false);
    expect(toasts.error.mock.calls.map((c) => c[0])).toEqual([
      "链接已拦截：仅支持 HTTPS 外部链接",
      "链接已拦截：该外部链接不在允许打开的域名范围内",
    ]);
    expect(shellOpen).not.toHaveBeenCalled();
    expect(done).not.toHaveBeenCalled();
  });

  it("falls back to a new window, and says so when that fails too", async () => {
    shellOpen.mockRejectedValue("no handler");
    const open = vi.spyOn(window, "open").mockReturnValue(null);
    expect(await openSafeLink("https://vesko.example/a")).toBe(true);
    expect(open).toHaveBeenCalledWith("https://vesko.example/a", "_blank", "noopener,noreferrer");
    open.mockImplementation(() => {
      throw new Error("popup blocked");
    });
    const done = vi.fn();
    expect(await openSafeLink("https://vesko.example/a", done)).toBe(false);
    expect(toasts.error.mock.calls[0][0]).toMatch(/^无法打开外部链接：/);
    expect(done).not.toHaveBeenCalled();
    open.mockRestore();
  });

  it("copies only a link that passes the check", async () => {
    const writeText = vi.fn(async () => undefined);
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    expect(await copySafeLink("https://youtu.be/x")).toBe(true);
    expect(writeText).toHaveBeenCalledWith("https://youtu.be/x");
    expect(toasts.success).toHaveBeenCalledWith("链接已复制");
    expect(await copySafeLink("http://youtu.be/x")).toBe(false);
    expect(toasts.error).toHaveBeenCalledWith("链接已拦截：仅支持 HTTPS 外部链接");
    writeText.mockRejectedValueOnce(new Error("denied"));
    expect(await copySafeLink("https://youtu.be/y")).toBe(false);
    expect(toasts.error).toHaveBeenLastCalledWith("复制失败，请稍后重试");
  });
});

// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { beforeEach, describe, expect, it, vi } from "vitest";
import "../lib/render-hook.testing";

vi.mock("../shell/ipc", () => ({ invoke: () => Promise.resolve(null) }));
vi.mock("../shell/events", () => ({ listen: () => Promise.resolve(() => undefined) }));

const found = {
  available: true,
  currentVersion: "1.0.131",
  latestVersion: "1.0.132",
  channel: "Beta",
  url: "https://d/kovra-app/a.deb",
  sizeBytes: 1_048_576,
  pubDate: "not a date",
  notesMd: "# Heading\n\ntext line",
};

async function render() {
  (await import("../i18n")).initTranslations();
  const { AppUpdateDialog } = await import("./AppUpdateDialog");
  const { useUpdateStore } = await import("./updateStore");
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  const show = async (state: Record<string, unknown>) => {
    await act(async () => useUpdateStore.setState(state));
    await act(async () => root.render(<AppUpdateDialog />));
    return document.body.querySelector('[role="dialog"]');
  };
  return { show, unmount: () => act(async () => root.unmount()) };
}

describe("update dialog", () => {
  beforeEach(() => {
    vi.resetModules();
    localStorage.clear();
    document.body.innerHTML = "";
  });

  it.each(["idle", "no-update"])("renders nothing while %s without an update", async (status) => {
    const { show, unmount } = await render();
    expect(
      await show({ status, dialogOpen: true, result: null, cachedAvailableUpdate: null }),
    ).toBeNull();
    await unmount();
  });

  it("shows a found update without a digest with the download disabled", async () => {
    const { show, unmount } = await render();
    const dialog = await show({
      status: "available",
      dialogOpen: true,
      result: found,
      lastError: "网络中断",
    });
    expect(dialog?.textContent).toContain("发现新版本 1.0.132");
    expect(dialog?.textContent).toContain("当前版本 1.0.131 · 测试版更新");
    expect(dialog?.textContent).toContain("1.0 MB");
    expect(dialog?.textContent).toContain("not a date");
    expect(dialog?.textContent).toContain("网络中断");
    const notes = [...(dialog?.querySelectorAll("p") ?? [])].map((p) => p.textContent);
    expect(notes).toContain("Heading");
    expect(notes).toContain("text line");
    const download = document.body.querySelector<HTMLButtonElement>(
      '[data-testid="update-download"]',
    );
    expect(download?.disabled).toBe(true);
    await unmount();
  });

  it("hides the dismiss button while installing", async () => {
    const { show, unmount } = await render();
    const dialog = await show({
      status: "installing",
      dialogOpen: true,
      result: { ...found, sha256: "ab".repeat(32) },
      downloaded: { version: "1.0.132" },
      progress: {
        phase: "installing",
        done: 10,
        total: 10,
        progress: 1,
        message: "正在启动安装程序",
      },
      lastError: null,
    });
    expect(dialog?.textContent).not.toContain("稍后");
    expect(dialog?.textContent).toContain("安装中");
    expect(dialog?.textContent).toContain("正在启动安装程序");
    await unmount();
  });
});

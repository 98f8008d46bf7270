// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, it, vi } from "vitest";
import { flush } from "../../lib/render-hook.testing";
import { SharePoster } from "./SharePoster";

let finishRender: (url: string) => void = () => {};
vi.mock("html-to-image", () => ({
  toPng: vi.fn(() => new Promise<string>((resolve) => (finishRender = resolve))),
}));
vi.mock("qrcode", () => ({
  default: { toDataURL: vi.fn(async () => "data:image/png;base64,AA==") },
}));
vi.mock("sonner", () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const metrics = { net_profit: 100, initial_balance: 1000, final_balance: 1100, trade_count: 3 };

async function mountPoster(props: Partial<Parameters<typeof SharePoster>[0]> = {}) {
  const onClose = vi.fn();
  const host = document.createElement("div");
  const root = createRoot(host);
  await act(async () =>
    root.render(<SharePoster open onClose={onClose} metrics={metrics} {...props} />),
  );
  await flush();
  return { onClose, unmount: () => act(async () => root.unmount()) };
}

const button = (label: string) =>
  Array.from(document.body.querySelectorAll("button")).find((b) => b.textContent?.includes(label))!;
const escape = () => document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape" }));

describe("SharePoster", () => {
  it("ignores Escape while the PNG is generated, then closes", async () => {
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    const { onClose, unmount } = await mountPoster({ accountName: "  " });
    expect(document.body.querySelector(".kv-poster__name")?.textContent).toBe(
      "components.share_poster.default_account",
    );
    const download = button("download_png");
    expect(download.disabled).toBe(false);
    await act(async () => download.click());
    expect(button("generating").disabled).toBe(true);
    escape();
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => finishRender("data:image/png;base64,AA=="));
    await flush();
    expect(click).toHaveBeenCalledTimes(1);
    escape();
    expect(onClose).toHaveBeenCalledTimes(1);
    click.mockRestore();
    await unmount();
  });

  it("keeps both actions disabled without metrics", async () => {
    const { unmount } = await mountPoster({ metrics: null });
    expect(button("download_png").disabled).toBe(true);
    expect(button("copy_poster").disabled).toBe(true);
    expect(document.body.querySelector(".kv-poster__no-data")).not.toBeNull();
    await unmount();
  });
});

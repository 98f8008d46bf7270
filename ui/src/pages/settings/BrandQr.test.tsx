// @vitest-environment jsdom
import { act } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, it } from "vitest";
import "../../lib/render-hook.testing";
import { BrandQr } from "./BrandQr";

async function mount(node: React.ReactNode) {
  const container = document.createElement("div");
  document.body.appendChild(container);
  const root = createRoot(container);
  await act(async () => root.render(node));
  return container;
}

describe("brand QR row", () => {
  it("is left out when no image is configured, instead of reporting a failed load", async () => {
    const box = await mount(<BrandQr src="" />);
    expect(box.querySelector('[data-testid="settings-brand-qr"]')).toBeNull();
    expect(box.textContent).toBe("");
  });

  it("shows the image, and the failure notice only once that image failed", async () => {
    const box = await mount(<BrandQr src="data:image/png;base64,AAAA" />);
    const img = box.querySelector("img")!;
    expect(img).not.toBeNull();
    await act(async () => img.dispatchEvent(new Event("error")));
    expect(box.querySelector("img")).toBeNull();
    expect(box.textContent).toContain("settings.brand.qr_failed");
  });
});

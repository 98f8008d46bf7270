// @vitest-environment jsdom
import { act } from "react";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it, vi } from "vitest";
import { mount } from "../../lib/render-hook.testing";
import { AnalysisQualityBar } from "./AnalysisQualityBar";
import { KpiCard } from "./KpiCard";
import type { AnalysisBasisView } from "./types";
import { demoScope } from "./scope.testing";

function type(input: HTMLInputElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  setter.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}

const scope = demoScope;

describe("AnalysisQualityBar", () => {
  it("opens on the tag and applies the typed basis", async () => {
    const setBasis = vi.fn();
    const basis: AnalysisBasisView = {
      scopeKey: "account:a",
      initialBalance: 10000,
      currency: "USD",
      leverage: 100,
      riskPct: 2,
      isEstimatedBalance: true,
      balanceLabel: "$10,000",
      note: "",
      setBasis,
      resetBasis: vi.fn(),
    };
    const items = [{ label: "样本", level: "estimated" as const, detail: "估算" }];
    const { container, unmount } = await mount(
      <AnalysisQualityBar scope={scope} basis={basis} items={items} />,
    );
    const tag = container.querySelector("button")!;
    await act(async () => tag.click());
    const inputs = container.querySelectorAll("input");
    expect(inputs).toHaveLength(4);
    await act(async () => {
      type(inputs[0], "");
      type(inputs[1], "eur");
    });
    const apply = Array.from(container.querySelectorAll("button")).find((b) =>
      b.textContent?.includes("apply"),
    )!;
    await act(async () => apply.click());
    expect(setBasis).toHaveBeenCalledWith({
      initialBalance: 10000,
      currency: "EUR",
      leverage: 100,
      riskPct: 2,
      source: "manual",
    });
    expect(container.querySelectorAll(".kv-quality__item")).toHaveLength(4);
    await unmount();
  });

  it("renders nothing when there is nothing to say", async () => {
    const basis = {
      scopeKey: "account:a",
      initialBalance: 1,
      currency: "USD",
      leverage: 1,
      riskPct: 1,
      isEstimatedBalance: false,
      balanceLabel: "$1",
      note: "",
      setBasis: vi.fn(),
      resetBasis: vi.fn(),
    };
    const { container, unmount } = await mount(<AnalysisQualityBar scope={scope} basis={basis} />);
    expect(container.innerHTML).toBe("");
    await unmount();
  });
});

describe("KpiCard", () => {
  it.each([
    [3.14159, "3.14"],
    [12345, "12,345"],
    [Number.NaN, "—"],
  ])("shows %j as %j", async (value, text) => {
    const { container, unmount } = await mount(<KpiCard label="x" value={value} />);
    expect(container.querySelector(".kv-kpi__value")?.textContent).toBe(text);
    await unmount();
  });
  // A long figure is never cut: the card sizes its type by the figure's length, and the whole
  // figure is its title too.
  it.each([
    ["¥2,745,000.00", 13],
    ["-$4,635.25", 10],
    ["7", 4],
  ])("sizes %j as %d characters and names it in full", async (value, chars) => {
    const { container, unmount } = await mount(<KpiCard label="x" value={value} />);
    const el = container.querySelector<HTMLElement>(".kv-kpi__value")!;
    expect(el.textContent).toBe(value);
    expect(el.title).toBe(value);
    expect(el.style.getPropertyValue("--kv-kpi-chars")).toBe(String(chars));
    await unmount();
  });

  it("has no style that cuts the value with an ellipsis", () => {
    const css = readFileSync(join(__dirname, "../../styles/components/analysis.css"), "utf8");
    const rules = [...css.matchAll(/([^{}]*kv-kpi[^{}]*)\{([^}]*)\}/g)];
    expect(rules.length).toBeGreaterThan(5);
    const cutting = rules.filter(([, , body]) => /text-overflow:\s*ellipsis/.test(body));
    expect(cutting.map(([, sel]) => sel.trim())).toEqual([]);
  });
});

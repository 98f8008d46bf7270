// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { AnalysisPageFrame } from "../../components/analysis";
import { demoBasis, demoScope } from "../../components/analysis/scope.testing";
import { mount } from "../../lib/render-hook.testing";
import type { PageWiring } from "../../components/analysis";
import {
  boldMarkdownPieces,
  InsightBadge,
  InsightEmpty,
  InsightError,
  InsightField,
  InsightLoading,
  insightFrame,
  InsightSection,
  insightToneClass,
  standingInsightFrame,
} from ".";

describe("boldMarkdownPieces", () => {
  const P = (text: string) => ({ text, bold: false });
  const B = (text: string) => ({ text, bold: true });
  it.each([
    ["plain text", [P("plain text")]],
    ["", [P("")]],
    ["**word**", [P(""), B("word"), P("")]],
    ["a **b** c **d**", [P("a "), B("b"), P(" c "), B("d"), P("")]],
    ["a **b** c **d** e", [P("a "), B("b"), P(" c "), B("d"), P(" e")]],
    ["one **unclosed pair", [P("one **unclosed pair")]],
    ["**a*b**", [B("a*b")]],
    ["**x** and **x**", [P(""), B("x"), P(" and "), B("x"), P("")]],
    ["**", [P("**")]],
  ])("%j", (text, pieces) => {
    expect(boldMarkdownPieces(text)).toEqual(pieces);
  });
});

describe("insightToneClass", () => {
  it.each([
    ["good", "text-success bg-success/10"],
    ["warn", "text-warning bg-warning/10"],
    ["bad", "text-danger bg-danger/10"],
    ["info", "text-accent bg-accent/10"],
    ["neutral", "text-text-secondary bg-bg-elevated"],
    ["danger", "text-text-secondary bg-bg-elevated"],
    ["toString", "text-text-secondary bg-bg-elevated"],
    [undefined, "text-text-secondary bg-bg-elevated"],
  ])("%s", (tone, cls) => {
    expect(insightToneClass(tone)).toBe(cls);
  });
});

describe("insight kit components", () => {
  it("a section without hint or right shows the title alone", async () => {
    const { container, unmount } = await mount(<InsightSection title="Title">body</InsightSection>);
    const section = container.querySelector("section")!;
    expect(section.querySelector("h3")!.textContent).toBe("Title");
    expect(section.querySelector("h3")!.parentElement!.children).toHaveLength(1);
    expect(section.textContent).toBe("Titlebody");
    await unmount();
  });

  it("a section with hint and right shows both", async () => {
    const { container, unmount } = await mount(
      <InsightSection title="T" hint="H" right={<button>R</button>} className="extra">
        x
      </InsightSection>,
    );
    const section = container.querySelector("section")!;
    expect(section.className).toContain("extra");
    expect(section.textContent).toBe("THRx");
    await unmount();
  });

  it("a field is one label around its control, the hint only when given", async () => {
    const { container, unmount } = await mount(
      <>
        <InsightField label="L">
          <input />
        </InsightField>
        <InsightField label="L2" hint="H2">
          <input />
        </InsightField>
      </>,
    );
    const labels = container.querySelectorAll("label");
    expect(labels[0].querySelector("input")).not.toBeNull();
    expect(labels[0].children).toHaveLength(2);
    expect(labels[1].children).toHaveLength(3);
    expect(labels[1].textContent).toBe("L2H2");
    await unmount();
  });

  it("a badge of an unknown tone is neutral", async () => {
    const { container, unmount } = await mount(<InsightBadge tone="danger">x</InsightBadge>);
    expect(container.querySelector("span")!.className).toContain("bg-bg-elevated");
    await unmount();
  });

  it("the whole-page states keep their minimum heights and texts", async () => {
    const { container, unmount } = await mount(
      <>
        <InsightLoading />
        <InsightError text="boom" />
        <InsightEmpty text="nothing" height={60} />
        <InsightEmpty />
      </>,
    );
    const states = container.querySelectorAll<HTMLElement>(".kv-state");
    expect(states[0].style.minHeight).toBe("240px");
    expect(states[0].textContent).toContain("加载中…");
    expect(states[1].style.minHeight).toBe("360px");
    expect(states[1].textContent).toContain("加载失败");
    expect(states[1].textContent).toContain("boom");
    expect(states[2].style.minHeight).toBe("60px");
    expect(states[2].textContent).toBe("nothing");
    expect(states[3].style.minHeight).toBe("360px");
    expect(states[3].querySelector(".kv-state__title")).not.toBeNull();
    await unmount();
  });
});

describe("insight page states", () => {
  const texts = {
    testId: "page",
    noScope: "pick one",
    insufficient: "too few",
    quality: () => ({ label: "q", level: "info" as const, detail: "d" }),
  };
  const wiring = (hasScope: boolean): PageWiring => ({
    scope: { ...demoScope, hasScope },
    basis: demoBasis,
    engineReady: true,
  });
  const load = (
    data: { available: boolean } | null,
    loading = false,
    error: string | null = null,
  ) => ({
    data,
    loading,
    error,
  });
  it.each<[string, boolean, ReturnType<typeof load>, string | null]>([
    ["no scope", false, load({ available: true }), "pick one"],
    ["loading", true, load(null, true), "加载中…"],
    ["failed", true, load(null, false, "boom"), "加载失败boom"],
    ["no result", true, load(null), "too few"],
    ["unavailable", true, load({ available: false }), "too few"],
    ["a shown result while loading", true, load({ available: true }, true, "boom"), null],
  ])("%s", async (_, hasScope, state, text) => {
    const props = insightFrame<{ available: boolean }>(texts)(wiring(hasScope), state);
    const { container, unmount } = await mount(
      <AnalysisPageFrame {...props}>{() => <p className="result">shown</p>}</AnalysisPageFrame>,
    );
    const box = container.querySelector("[data-testid=page]")!;
    if (text === null) {
      expect(box.querySelector(".result")?.textContent).toBe("shown");
      expect(box.querySelector(".kv-state")).toBeNull();
    } else {
      expect(box.textContent).toBe(text);
      expect(box.querySelector(".kv-state")!.getAttribute("style")).toBe(
        `min-height: ${state.loading ? 240 : 360}px;`,
      );
    }
    await unmount();
  });

  it.each<[string, boolean, ReturnType<typeof load>, string | null]>([
    ["no scope", false, load({ available: true }), null],
    ["loading", true, load(null, true), ".kv-state--loading"],
    ["failed", true, load(null, false, "boom"), ".kv-state--error"],
    ["no result", true, load(null), ".kv-state--empty"],
    ["a result", true, load({ available: true }), ".result"],
  ])("standing: %s", async (_, hasScope, state, step) => {
    const props = standingInsightFrame<{ available: boolean }>({
      ...texts,
      quality: { label: "q", level: "missing", detail: "d" },
    })(wiring(hasScope), state);
    const { container, unmount } = await mount(
      <AnalysisPageFrame {...props} before={<i>controls</i>}>
        {() => <p className="result">shown</p>}
      </AnalysisPageFrame>,
    );
    const box = container.querySelector("[data-testid=page]");
    if (step === null) {
      // Without a selection the insight pages' own empty state stands alone.
      expect(box).toBeNull();
      expect(container.textContent).toBe("pick one");
    } else {
      expect(box!.querySelector(".kv-quality")).not.toBeNull();
      expect(box!.querySelector("i")?.textContent).toBe("controls");
      expect(box!.querySelector(step)).not.toBeNull();
    }
    await unmount();
  });
});

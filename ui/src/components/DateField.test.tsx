// @vitest-environment jsdom
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import i18next from "i18next";
import { act, useState } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { t } from "../i18n";
import { mount } from "../lib/render-hook.testing";
import { DateField } from "./DateField";

function type(input: HTMLInputElement, value: string) {
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}

// A page that keeps the day, as the pages do, and a button that clears it from outside.
function Holder({ start, seen }: { start: string; seen: (iso: string) => void }) {
  const [day, setDay] = useState(start);
  return (
    <>
      <DateField
        value={day}
        onChange={(iso) => {
          seen(iso);
          setDay(iso);
        }}
        testId="day"
        name="day"
      />
      <button type="button" data-testid="clear" onClick={() => setDay("")} />
      <output data-testid="held">{day}</output>
    </>
  );
}

async function open(lang: string, start = "") {
  await i18next.changeLanguage(lang);
  const seen = vi.fn();
  const view = await mount(<Holder start={start} seen={seen} />);
  const q = <E extends HTMLElement>(id: string) =>
    view.container.querySelector<E>(`[data-testid="${id}"]`);
  return { ...view, seen, input: q<HTMLInputElement>("day")!, q };
}

describe("the date field", () => {
  beforeAll(() => void t("common.empty"));
  afterEach(() => i18next.changeLanguage("zh"));

  it.each([
    ["zh", "2024-03-01", "年-月-日"],
    ["en", "03/01/2024", "mm/dd/yyyy"],
  ])("shows a day in %s as %s with the pattern %s", async (lang, shown, pattern) => {
    const { input, unmount } = await open(lang, "2024-03-01");
    expect([input.type, input.value, input.placeholder]).toEqual(["text", shown, pattern]);
    await unmount();
  });

  it.each([
    ["zh", "2024/3/1", "2024-03-01", "2024-03-01"],
    ["zh", "2024-12-01", "2024-12-01", "2024-12-01"],
    ["en", "3/1/2024", "2024-03-01", "03/01/2024"],
    ["en", "2024-12-01", "2024-12-01", "12/01/2024"],
  ])("in %s reads %s as %s and writes it back as %s", async (lang, text, iso, back) => {
    const { input, seen, q, unmount } = await open(lang);
    await act(async () => type(input, text));
    expect(seen).toHaveBeenLastCalledWith(iso);
    expect(q("held")!.textContent).toBe(iso);
    await act(async () => input.dispatchEvent(new FocusEvent("focusout", { bubbles: true })));
    expect(input.value).toBe(back);
    expect(q("day-error")).toBeNull();
    await unmount();
  });

  it.each([
    ["zh", "2025-02-30", "不是有效的日期，请按 年-月-日 填写，例如 2025-07-24"],
    ["en", "24.07.2025", "Not a valid date: write it as mm/dd/yyyy, e.g. 07/24/2025"],
  ])(
    "in %s refuses %s in its own words once left, and hands on no day",
    async (lang, text, says) => {
      const { input, seen, q, unmount } = await open(lang, "2024-03-01");
      await act(async () => type(input, text));
      expect(seen).toHaveBeenLastCalledWith("");
      // Still being typed: no refusal yet.
      expect(q("day-error")).toBeNull();
      expect(input.value).toBe(text);
      await act(async () => input.dispatchEvent(new FocusEvent("focusout", { bubbles: true })));
      expect(q("day-error")!.textContent).toBe(says);
      expect(input.getAttribute("aria-invalid")).toBe("true");
      expect(input.value).toBe(text);
      await unmount();
    },
  );

  it("empties when the page clears the day", async () => {
    const { input, q, unmount } = await open("zh", "2024-03-01");
    await act(async () => q<HTMLButtonElement>("clear")!.click());
    expect(input.value).toBe("");
    await unmount();
  });

  it.each([
    ["ArrowUp", "2024-03-01"],
    ["ArrowDown", "2024-02-28"],
  ])("moves a day with %s", async (key, iso) => {
    const { input, seen, unmount } = await open("zh", "2024-02-29");
    await act(async () => {
      input.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
    });
    expect(seen).toHaveBeenLastCalledWith(iso);
    expect(input.value).toBe(iso);
    await unmount();
  });
});

// The browser's own date input writes its pattern in the system's language: no page uses it.
describe("the pages' day inputs", () => {
  const root = join(__dirname, "..");
  const sources = (dir: string): string[] =>
    readdirSync(dir).flatMap((name) => {
      const p = join(dir, name);
      if (statSync(p).isDirectory()) return sources(p);
      return /\.tsx$/.test(name) && !/\.test\./.test(name) ? [p] : [];
    });
  it("are all date fields of the page's language", () => {
    const browserDates = sources(root)
      .filter((p) => /type=["']date["']/.test(readFileSync(p, "utf8")))
      .map((p) => relative(root, p));
    expect(browserDates).toEqual([]);
    expect(sources(root).length).toBeGreaterThan(100);
  });
});

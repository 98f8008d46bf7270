// @vitest-environment jsdom
import { afterEach, describe, expect, test } from "vitest";
import { LANG_KEY } from "../i18n";
import { SIDEBAR_KEY } from "../stores/appStore";
import { BOOT_VARIANTS, bootPage, styleAttributesToClasses, type FrameVariant } from "./bootPage";

const ENTRY = '<script type="module" crossorigin src="/assets/index-abc.js"></script>';
const PAGE = `<html><head><style nonce="__KOVRA_STYLE_NONCE__">.x{}</style>${ENTRY}</head><body><div id="root"><!-- boot frame --></div></body></html>`;
const frame = (label: string, width: number) =>
  `<div class="flex h-dvh"><nav class="flex" style="width:${width}px"><button aria-current="page" data-testid="nav">${label}</button></nav><footer data-testid="status-bar">$ ok</footer></div>`;
const VARIANTS: FrameVariant[] = [
  { key: "zh", html: frame("工作总览", 184) },
  { key: "zh-narrow", html: frame("", 56) },
  { key: "en", html: frame("Dashboard", 184) },
  { key: "en-narrow", html: frame("", 56) },
];

describe("style attributes become classes", () => {
  test.each([
    ["a class is extended", '<div class="a" style="width:1px">', '<div class="a boot-s0">'],
    ["a class is added", '<span style="width:1px">', '<span class="boot-s0">'],
    [
      "attributes after it stay",
      '<i style="width:1px" title="t">',
      '<i title="t" class="boot-s0">',
    ],
    ["a void element keeps its slash", '<img style="width:1px"/>', '<img class="boot-s0"/>'],
    ["no style, no change", '<div class="a" title="style=x">', '<div class="a" title="style=x">'],
  ])("%s", (_name, html, out) => {
    const rules = new Map<string, string>();
    expect(styleAttributesToClasses(html, rules)).toBe(out);
  });

  test("one rule serves every element with the same style", () => {
    const rules = new Map<string, string>();
    const html = styleAttributesToClasses(
      '<a style="width:1px"></a><b style="width:2px"></b><c style="width:1px"></c>',
      rules,
    );
    expect(html).toBe('<a class="boot-s0"></a><b class="boot-s1"></b><c class="boot-s0"></c>');
    expect([...rules]).toEqual([
      ["width:1px", "boot-s0"],
      ["width:2px", "boot-s1"],
    ]);
  });
});

describe("the entry page with its frame", () => {
  test("the variants stand for the language and the sidebar the interface reads", () => {
    expect(BOOT_VARIANTS.map((v) => [v.key, v.storage[LANG_KEY], v.storage[SIDEBAR_KEY]])).toEqual([
      ["zh", "zh", "true"],
      ["zh-narrow", "zh", "false"],
      ["en", "en", "true"],
      ["en-narrow", "en", "false"],
    ]);
  });

  test("the slot holds inert, marked copies without test ids or style attributes", () => {
    const out = bootPage(PAGE, VARIANTS);
    expect(out).not.toContain("<!-- boot frame -->");
    expect(out).toContain(ENTRY);
    expect(out).not.toMatch(/\sstyle="/);
    expect(out).not.toContain("data-testid");
    expect(out.match(/<template id="boot-frame-[a-z-]+">/g)).toHaveLength(4);
    expect(out.match(/data-boot-frame="" inert="" aria-hidden="true"/g)).toHaveLength(4);
    // Texts with "$" are copied as they are, not read as replacement patterns.
    expect(out).toContain("$ ok");
    expect(out).toContain(
      '<style nonce="__KOVRA_STYLE_NONCE__">[data-boot-frame] .boot-s0{width:184px}[data-boot-frame] .boot-s1{width:56px}</style></head>',
    );
  });

  test.each([
    ["no frame slot", PAGE.replace("<!-- boot frame -->", ""), VARIANTS, /frame slot/],
    ["no Simplified frame", PAGE, VARIANTS.slice(1), /Simplified/],
  ])("a page with %s is refused", (_name, page, variants, message) => {
    expect(() => bootPage(page, variants)).toThrow(message);
  });
});

describe("the chooser in the page", () => {
  afterEach(() => {
    localStorage.clear();
    document.documentElement.lang = "";
    window.location.hash = "";
  });

  // Parses the built page's body into this document and runs its inline script, as a browser
  // runs it while parsing.
  function load(stored: Record<string, string>, hash = "") {
    localStorage.clear();
    for (const [k, v] of Object.entries(stored)) localStorage.setItem(k, v);
    window.location.hash = hash;
    const out = bootPage(PAGE, VARIANTS);
    document.body.innerHTML = out.slice(out.indexOf('<div id="root">'), out.indexOf("</body>"));
    const inline = document.querySelector("#root script")!;
    const script = document.createElement("script");
    script.textContent = inline.textContent;
    inline.replaceWith(script);
    return document.getElementById("root")!;
  }

  test.each([
    [{}, "", "zh-CN", "工作总览", "184px"],
    [{ [LANG_KEY]: "zh-TW" }, "", "zh-TW", "工作总览", "184px"],
    [{ [LANG_KEY]: "en-GB", [SIDEBAR_KEY]: "true" }, "", "en", "Dashboard", "184px"],
    [{ [LANG_KEY]: "en", [SIDEBAR_KEY]: "false" }, "", "en", "", "56px"],
    [{ [LANG_KEY]: "fr" }, "", "zh-CN", "工作总览", "184px"],
  ])("stored %j draws its variant", (stored, hash, lang, label, width) => {
    const root = load(stored, hash);
    const frame = root.querySelector("[data-boot-frame]")!;
    expect(document.documentElement.lang).toBe(lang);
    expect(frame.querySelector("button")!.textContent).toBe(label);
    expect(frame.querySelector("nav")!.className).toMatch(
      width === "184px" ? /boot-s0/ : /boot-s1/,
    );
    expect(frame.hasAttribute("data-boot-deep")).toBe(false);
    expect(document.querySelectorAll("template")).toHaveLength(0);
  });

  test("away from the start page no entry is drawn as current", () => {
    const frame = load({}, "#/analysis/risk").querySelector("[data-boot-frame]")!;
    expect(frame.hasAttribute("data-boot-deep")).toBe(true);
  });
});

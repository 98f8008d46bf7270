// Puts the prerendered frame into the entry page. The page runs under a policy that gives its
// style element a nonce and its inline scripts hashes, so the markup may carry no style
// attribute: each one becomes a class of a style element of its own. One variant is chosen by a
// small inline script before the first paint, from the language and the sidebar width the
// interface will read from local storage.
import { LANG_KEY } from "../i18n";
import { SIDEBAR_KEY } from "../stores/appStore";

export interface FrameVariant {
  /** "zh" or "en", with "-narrow" for a collapsed sidebar. */
  key: string;
  html: string;
}

/** The variants drawn at build time: the local storage each stands for. */
export const BOOT_VARIANTS: { key: string; storage: Record<string, string> }[] = [
  ["zh", true],
  ["zh", false],
  ["en", true],
  ["en", false],
].map(([lang, wide]) => ({
  key: `${lang}${wide ? "" : "-narrow"}`,
  storage: { [LANG_KEY]: String(lang), [SIDEBAR_KEY]: String(wide) },
}));

const STYLE_NONCE = "__KOVRA_STYLE_NONCE__";
const FRAME_SLOT = "<!-- boot frame -->";

/** Moves every style attribute into a class; `rules` collects one rule per distinct style. */
export function styleAttributesToClasses(html: string, rules: Map<string, string>): string {
  return html.replace(
    /<([a-zA-Z][\w-]*)((?:\s[^>]*?)?)\sstyle="([^"]*)"([^>]*?)(\/?)>/g,
    (...m) => {
      const [, tag, before, style, after, close] = m as string[];
      let name = rules.get(style);
      if (!name) {
        name = `boot-s${rules.size}`;
        rules.set(style, name);
      }
      const attrs = `${before}${after}`;
      const withClass = /\sclass="/.test(attrs)
        ? attrs.replace(/\sclass="([^"]*)"/, (_c, cls: string) => ` class="${cls} ${name}"`)
        : `${attrs} class="${name}"`;
      return `<${tag}${withClass}${close}>`;
    },
  );
}

/** The copy is never what a test or a tool acts on: it has no handlers behind it. */
const withoutTestIds = (html: string): string => html.replace(/\sdata-testid="[^"]*"/g, "");

/**
 * Marks the variant's outer element, which the interface's first render replaces; until then it
 * takes no input and is hidden from assistive technology.
 */
const markFrame = (html: string): string =>
  html.replace(/^<([a-zA-Z][\w-]*)/, '<$1 data-boot-frame="" inert="" aria-hidden="true"');

// Mirrors the interface's reading of the language (`resolveLanguage`) and of the sidebar; a route
// other than the start page has no current entry drawn.
function chooserScript(): string {
  return `(function () {
  var lang = "zh", wide = true;
  try {
    var s = (window.localStorage.getItem(${JSON.stringify(LANG_KEY)}) || "").toLowerCase();
    if (s === "zh-tw") lang = "zh-TW";
    else if (s === "en" || s.split(/[-_]/)[0] === "en") lang = "en";
    wide = window.localStorage.getItem(${JSON.stringify(SIDEBAR_KEY)}) !== "false";
  } catch (e) {}
  document.documentElement.lang = lang === "zh" ? "zh-CN" : lang;
  var here = document.currentScript;
  var chosen = document.getElementById("boot-frame-" + (lang === "en" ? "en" : "zh") + (wide ? "" : "-narrow"));
  if (chosen) here.parentNode.insertBefore(chosen.content.cloneNode(true), here);
  var frame = here.previousElementSibling;
  var route = window.location.hash.replace(/^#/, "");
  if (frame && route !== "" && route !== "/") frame.setAttribute("data-boot-deep", "");
  var all = document.querySelectorAll("template[id^='boot-frame-']");
  for (var i = 0; i < all.length; i++) all[i].remove();
})();`;
}

/** The entry page with its frame slot filled: the variants, their chooser and their classes. */
export function bootPage(indexHtml: string, variants: FrameVariant[]): string {
  if (!indexHtml.includes(FRAME_SLOT)) throw new Error("the entry page has no frame slot");
  if (!variants.some((v) => v.key === "zh")) throw new Error("the Simplified frame is missing");
  const rules = new Map<string, string>();
  const templates = variants
    .map((v) => {
      const html = markFrame(withoutTestIds(styleAttributesToClasses(v.html, rules)));
      return `<template id="boot-frame-${v.key}">${html}</template>`;
    })
    .join("");
  const css = [...rules].map(([style, name]) => `[data-boot-frame] .${name}{${style}}`).join("");
  return indexHtml
    .replace("</head>", () => `<style nonce="${STYLE_NONCE}">${css}</style></head>`)
    .replace(FRAME_SLOT, () => `${templates}<script>${chooserScript()}</script>`);
}

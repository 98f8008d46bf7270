// Traditional Chinese (Taiwan) by converting the rendered Simplified page in place.

const IDEOGRAPH = /[\u3400-\u9fff\uf900-\ufaff]/;
const SKIP = new Set(["SCRIPT", "STYLE", "NOSCRIPT", "TEXTAREA"]);
const ATTRS = ["placeholder", "title", "aria-label", "alt"];

type Convert = (s: string) => string;

let started = false;
let convert: Convert | null = null;
const readyListeners = new Set<() => void>();

// Texts a chart draws on its canvas are out of the converter's reach in the page: a chart asks
// for them through here, and draws them again once the converter has loaded.
export function shownText(text: string): string {
  return convert && IDEOGRAPH.test(text) ? convert(text) : text;
}

export const conversionReady = (): boolean => convert !== null;

export function subscribeConversion(listener: () => void): () => void {
  readyListeners.add(listener);
  return () => readyListeners.delete(listener);
}

function skipped(node: Node | null): boolean {
  for (
    let n = node instanceof Element ? node : (node?.parentElement ?? null);
    n;
    n = n.parentElement
  ) {
    if (
      SKIP.has(n.tagName) ||
      (n as HTMLElement).isContentEditable ||
      n.getAttribute("contenteditable") === "true"
    )
      return true;
  }
  return false;
}

function convertText(node: Text, conv: Convert): void {
  if (!IDEOGRAPH.test(node.data) || skipped(node)) return;
  const next = conv(node.data);
  if (next !== node.data) node.data = next;
}

function convertAttrs(el: Element, conv: Convert): void {
  for (const a of ATTRS) {
    const v = el.getAttribute(a);
    if (v && IDEOGRAPH.test(v)) {
      const next = conv(v);
      if (next !== v) el.setAttribute(a, next);
    }
  }
}

// Rewrites the texts and the four attributes under a node, leaving scripts, styles, text areas
// and editable regions alone; writes only what changes, so its own writes start no new pass.
export function convertNode(node: Node, conv: Convert): void {
  if (node.nodeType === Node.TEXT_NODE) return convertText(node as Text, conv);
  if (!(node instanceof Element) || skipped(node)) return;
  const walker = document.createTreeWalker(node, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) convertText(n as Text, conv);
  convertAttrs(node, conv);
  node
    .querySelectorAll(ATTRS.map((a) => `[${a}]`).join(","))
    .forEach((el) => !skipped(el) && convertAttrs(el, conv));
}

// Simplified to Traditional (Taiwan) in three stages: characters with phrases, Taiwan phrases,
// Taiwan variants; each stage runs on the previous stage's output.
export async function loadConverter(): Promise<Convert> {
  const [core, phrases, chars, twPhrases, twVariants] = await Promise.all([
    import("opencc-js/core"),
    import("opencc-js/dict/STPhrases"),
    import("opencc-js/dict/STCharacters"),
    import("opencc-js/dict/TWPhrases"),
    import("opencc-js/dict/TWVariants"),
  ]);
  // Within a stage the converter lets the first dictionary win for the same source text.
  return core.ConverterFactory(
    [phrases.default, chars.default],
    [twPhrases.default],
    [twVariants.default],
  );
}

export async function startTraditionalConversion(): Promise<void> {
  if (started) {
    if (convert) convertNode(document.body, convert);
    return;
  }
  started = true;
  try {
    convert = await loadConverter();
  } catch {
    return;
  }
  const conv = convert;
  readyListeners.forEach((listener) => listener());
  document.documentElement.lang = "zh-TW";
  convertNode(document.body, conv);
  new MutationObserver((records) => {
    for (const r of records) {
      if (r.type === "childList") r.addedNodes.forEach((n) => convertNode(n, conv));
      else if (r.type === "characterData") convertText(r.target as Text, conv);
      else if (r.type === "attributes" && r.target instanceof Element && !skipped(r.target))
        convertAttrs(r.target, conv);
    }
  }).observe(document.body, {
    subtree: true,
    childList: true,
    characterData: true,
    attributes: true,
    attributeFilter: ATTRS,
  });
}

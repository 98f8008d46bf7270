// @vitest-environment jsdom
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { convertNode, loadConverter } from "./zhHant";

const conv = (s: string) => s.replace(/数据/g, "資料").replace(/设置/g, "設定");

describe("Traditional conversion of the rendered page", () => {
  it("converts texts and the four attributes but leaves inputs, text areas and scripts alone", () => {
    document.body.innerHTML = `
      <div title="数据"><span>数据管理</span><img alt="设置"><input placeholder="数据" value="数据"></div>
      <textarea>数据</textarea><script>var a = "数据";</script><div contenteditable="true">数据</div>
      <p>ABC 123</p>`;
    convertNode(document.body, conv);
    expect(document.querySelector("span")!.textContent).toBe("資料管理");
    expect(document.querySelector("div")!.getAttribute("title")).toBe("資料");
    expect(document.querySelector("img")!.getAttribute("alt")).toBe("設定");
    expect(document.querySelector("input")!.getAttribute("placeholder")).toBe("資料");
    expect((document.querySelector("input") as HTMLInputElement).value).toBe("数据");
    expect(document.querySelector("textarea")!.textContent).toBe("数据");
    expect(document.querySelector("script")!.textContent).toContain("数据");
    expect(document.querySelector("p")!.textContent).toBe("ABC 123");
  });

  it("writes nothing when the text has no ideograph", () => {
    const text = document.createTextNode("Latin only");
    let called = 0;
    convertNode(text, (s: string) => (called++, s));
    expect(called).toBe(0);
  });
});

describe("Taiwan wording of the converter", () => {
  // The published Taiwan phrase set's own choices (引數, 賬戶) stand: the page adds none by hand.
  it.each([
    ["参数优化", "引數最佳化"],
    ["参数实验室", "引數實驗室"],
    ["参数表", "參數列"],
    ["账户", "賬戶"],
    ["全部账户", "全部賬戶"],
    ["交易账号", "交易賬號"],
    ["对账单", "對賬單"],
    ["数据设置", "資料設定"],
    ["默认信息", "預設資訊"],
  ])("%s → %s", async (simplified, taiwan) => {
    const convert = await loadConverter();
    expect(convert(simplified)).toBe(taiwan);
  });
});

// Every Traditional text written into the front end's own sources (not its tests) must be what
// the converter makes of its Simplified form, or a Traditional page would read two wordings.
const SOURCE_ROOTS = [join(__dirname, ".."), join(__dirname, "..", "..", "index.html")];
const IDEOGRAPHS = /[\u3400-\u9fff\uf900-\ufaff]+/g;

function sourceFiles(path: string): string[] {
  if (!statSync(path).isDirectory()) return [path];
  return readdirSync(path).flatMap((name) =>
    name === "node_modules" || /\.test\.tsx?$/.test(name) ? [] : sourceFiles(join(path, name)),
  );
}

function handWrittenTraditional(toSimplified: (s: string) => string): [string, string][] {
  const found = new Map<string, string>();
  for (const file of SOURCE_ROOTS.flatMap(sourceFiles).filter((f) => /\.(tsx?|html)$/.test(f)))
    for (const [run] of readFileSync(file, "utf8").matchAll(IDEOGRAPHS))
      if (toSimplified(run) !== run) found.set(run, file);
  return [...found];
}

async function simplifier(): Promise<(s: string) => string> {
  const [core, phrases, chars] = await Promise.all([
    import("opencc-js/core"),
    import("opencc-js/dict/TSPhrases"),
    import("opencc-js/dict/TSCharacters"),
  ]);
  return core.ConverterFactory([phrases.default, chars.default]);
}

describe("hand-written Traditional texts", () => {
  it("equal the converter's result of their Simplified text", async () => {
    const toSimplified = await simplifier();
    const convert = await loadConverter();
    const texts = handWrittenTraditional(toSimplified);
    // The language switcher's own name for Traditional Chinese is one such text.
    expect(texts.map(([text]) => text)).toContain("繁體中文");
    const differing = texts
      .filter(([text]) => convert(toSimplified(text)) !== text)
      .map(([text, file]) => `${text} (${file}) → ${convert(toSimplified(text))}`);
    expect(differing).toEqual([]);
  });

  it.each([
    ["繁體中文", true],
    ["引數實驗室", true],
    ["賬戶", true],
    ["參數實驗室", false],
    ["參數表", false],
  ])("%s agrees with the converter: %s", async (text, agrees) => {
    const toSimplified = await simplifier();
    const convert = await loadConverter();
    expect(convert(toSimplified(text)) === text).toBe(agrees);
  });
});

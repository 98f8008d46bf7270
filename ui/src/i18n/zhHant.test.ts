// @vitest-environment jsdom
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
  it.each([
    ["参数优化", "參數最佳化"],
    ["参数实验室", "參數實驗室"],
    ["参数表", "參數表"],
    ["账户", "帳戶"],
    ["全部账户", "全部帳戶"],
    ["交易账号", "交易帳號"],
    ["对账单", "對帳單"],
    ["数据设置", "資料設定"],
    ["默认信息", "預設資訊"],
  ])("%s → %s", async (simplified, taiwan) => {
    const convert = await loadConverter();
    expect(convert(simplified)).toBe(taiwan);
  });
});

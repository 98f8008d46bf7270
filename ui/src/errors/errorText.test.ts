import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { errorText, isSignInRequired, isTechnicalMessage, stripErrorTags } from "./errorText";

describe("errorText", () => {
  it.each<[string, unknown, string]>([
    [
      "engine down",
      { code: "RPC.SIDECAR_DOWN", message: "[RPC.SIDECAR_DOWN] sidecar 未就绪", recoverable: true },
      "分析功能还没有准备好，请稍等后重试。",
    ],
    [
      "sign-in required with suggestion",
      { code: "AUTH.REQUIRED", message: "需要登录", suggestion: "请登录网站账号后重试" },
      "请先登录网站账号后再试。\n请登录网站账号后重试",
    ],
    [
      "invalid params with plain message",
      { code: "RPC.INVALID_PARAMS", message: "缺少账户" },
      "缺少账户",
    ],
    [
      "invalid params with tagged message",
      { code: "RPC.INVALID_PARAMS", message: "[RPC.INVALID_PARAMS] accountId expected" },
      "当前操作缺少必要信息，请检查选择的账户或文件后再试。",
    ],
    ["unknown code, plain message", { code: "X.Y", message: "报告日期无效" }, "报告日期无效"],
    [
      "unknown code, path in message",
      { code: "X.Y", message: "cannot open C:\\data\\a.txt" },
      "操作未完成，请重试；如果反复出现，请导出诊断信息。",
    ],
    [
      "unknown code, json file",
      { code: "X.Y", message: "bad config.json" },
      "数据返回格式异常，请重试。",
    ],
    [
      "storage kind gets the keyword fallback",
      { code: "STORAGE.UNKNOWN", message: "[STORAGE] permission denied" },
      "本机权限不足，请检查文件权限后重试。",
    ],
    [
      "lower-case code with blanks",
      { code: "  rpc.timeout ", message: "" },
      "这次分析耗时较久，请稍后重试。",
    ],
    [
      "json string of an error object",
      JSON.stringify({ code: "INTERNAL", message: "boom" }),
      "操作未完成，请重试；如果反复出现，请导出诊断信息。",
    ],
    ["nested error member", { error: { code: "TASK.CANCELLED" } }, "操作已取消。"],
    [
      "data members",
      { data: { suggestion: "稍后再试", detail: "x" }, message: "文件不可用" },
      "文件不可用\n稍后再试",
    ],
    ["empty object", {}, "操作未完成，请重试；如果反复出现，请导出诊断信息。"],
    ["null", null, "未知错误"],
    ["runtime error", new Error("connection refused"), "connection refused"],
    ["technical runtime error", new Error("[IO] timed out"), "请求等待时间过长，请稍后重试。"],
    ["a number", 42, "42"],
  ])("%s", (_label, failure, text) => {
    expect(errorText(failure)).toBe(text);
  });
});

describe("amounts of different currencies", () => {
  const refusal = (currencies: unknown) => ({
    code: "ANALYSIS.MIXED_CURRENCIES",
    message: "所选范围包含不同币种的账户（JPY、USD）……",
    detail: { currencies },
    recoverable: false,
  });
  it.each<[string, unknown, string]>([
    [
      "names the currencies in the page's words",
      refusal(["JPY", "USD"]),
      "所选范围包含不同币种的账户（JPY / USD），没有汇率无法把金额相加；请按币种分别建立项目，或逐个账户分析。",
    ],
    [
      "without the currencies, the engine's own text",
      refusal("JPY"),
      "所选范围包含不同币种的账户（JPY、USD）……",
    ],
  ])("%s", (_label, failure, text) => expect(errorText(failure)).toBe(text));
});

describe("a refused view pack", () => {
  const refusal = (reason: unknown) => ({
    code: "EA_LIBRARY.VIEWPACK_REJECTED",
    message: "ea-viewpack 结果包文件摘要校验失败，已拒绝打开",
    detail: { reason },
    recoverable: false,
  });
  it.each<[unknown, string]>([
    ["digest", "结果包文件与发布摘要不符，已拒绝打开。"],
    ["signature", "结果包的发布签名校验未通过，已拒绝打开。"],
    [undefined, "结果包的发布签名校验未通过，已拒绝打开。"],
  ])("says why for the reason %j", (reason, text) => expect(errorText(refusal(reason))).toBe(text));
});

describe("a web service not reached", () => {
  const failure = (code: string) => ({
    code,
    message: "EA 测评库列表请求失败: Could not resolve host: example.test",
    detail: { reason: "unreachable" },
    recoverable: false,
  });
  it.each<[string, string, string]>([
    ["zh", "NETWORK.NO_CONNECTION", "无法连接网络服务：请确认本机已联网后重试。"],
    [
      "en",
      "NETWORK.NO_CONNECTION",
      "No connection to the web service: check that this computer is online, then retry.",
    ],
    // Any other internal failure keeps the general text.
    [
      "en",
      "INTERNAL",
      "The operation did not complete, please retry; if it keeps happening, export the diagnostics.",
    ],
  ])("%s %s", async (lang, code, text) => {
    await i18next.changeLanguage(lang);
    try {
      expect(errorText(failure(code))).toBe(text);
    } finally {
      await i18next.changeLanguage("zh");
    }
  });
});

describe("technical messages and tags", () => {
  it.each<[string, boolean]>([
    ["", false],
    ["账户不存在", false],
    ["[RPC] x", true],
    ["sidecar not ready", true],
    ["call rpc.metrics failed", true],
    ["kovra_get_metrics broke", true],
    ["set KOVRA_WORKSPACE_DIR", true],
    ["see /home/u/x", true],
    ["file a.sqlite locked", true],
    ["expectation met", false],
  ])("%j → %s", (text, technical) => expect(isTechnicalMessage(text)).toBe(technical));

  it("strips a leading tag and a trailing code", () => {
    expect(stripErrorTags("[RPC.INVALID_PARAMS] 缺少 (AUTH.REQUIRED)")).toBe("缺少");
  });
});

describe("isSignInRequired", () => {
  it.each<[unknown, boolean]>([
    [{ code: "auth.required" }, true],
    [{ code: "AUTH.TOKEN_EXPIRED" }, true],
    [{ code: "Auth.Refresh_Expired" }, true],
    ["failed: auth.required", true],
    ["登录已过期", true],
    ["请重新登录", true],
    ["登录失败", false],
    ["需要登录后重新登录", true],
    [{ error: { message: "AUTH.REQUIRED" } }, true],
    [{ code: "RPC.TIMEOUT" }, false],
    [null, false],
  ])("%j → %s", (f, v) => expect(isSignInRequired(f)).toBe(v));
});

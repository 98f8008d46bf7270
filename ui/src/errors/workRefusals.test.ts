// @vitest-environment jsdom
// The compute core refuses too much work with a message code and its figures beside its
// Simplified text; the page writes the refusal in its reader's language from the code, and
// every code the core sends has its wording in both tables with the same placeholders.
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import i18next from "i18next";
import { initTranslations } from "../i18n";
import { zhJoined as zh } from "../i18n/locales/zh.pages";
import en from "../i18n/locales/en";
import { shownText, startTraditionalConversion } from "../i18n/zhHant";
import { errorText } from "./errorText";

const coreSources = join(__dirname, "..", "..", "..", "compute-core", "src");
const sourceFiles = (dir: string): string[] =>
  readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory()
      ? sourceFiles(join(dir, e.name))
      : e.name.endsWith(".cpp")
        ? [join(dir, e.name)]
        : [],
  );
const CODES = [
  ...new Set(
    sourceFiles(coreSources).flatMap((f) =>
      [...readFileSync(f, "utf8").matchAll(/"(core\.work\.[a-z_]+)"/g)].map((m) => m[1]),
    ),
  ),
].sort();
const placeholders = (s: string | undefined) =>
  [...(s ?? "").matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort();

describe("the core's work refusals", () => {
  it("are read from the core's own sources", () => {
    expect(CODES).toContain("core.work.ruin_paths");
    expect(CODES.length).toBeGreaterThanOrEqual(12);
  });

  it.each(CODES)("%s has a Simplified and an English text with the same placeholders", (code) => {
    const key = `messages.${code}`;
    expect(zh[key], key).toBeTypeOf("string");
    expect(en[key], key).toBeTypeOf("string");
    expect(placeholders(en[key])).toEqual(placeholders(zh[key]));
  });

  it("leave no wording in the tables for a code the core no longer sends", () => {
    const worded = Object.keys(zh).filter((k) => k.startsWith("messages.core.work."));
    expect(worded.map((k) => k.slice("messages.".length)).sort()).toEqual(CODES);
  });
});

// Failures as the page receives them: the engine's code and Simplified message, and the detail
// with the refusal's code and figures.
const failure = (message: string, code: string, params: Record<string, unknown>) => ({
  code: "COMPUTE.INVALID_PARAMS",
  message,
  recoverable: false,
  detail: { message_code: { code, params } },
});
const ruin = failure(
  "n_simulations × horizon 过大；请降低模拟次数或交易步数",
  "core.work.ruin_paths",
  { simulations: 20000, horizon: 5000, limit: 20000000 },
);
const coach = failure(
  "交易笔数 × n_points 数量过大；请缩小分析范围或减少参数数量",
  "core.work.coach_points",
  { trades: 1000000, values: 200, limit: 30000000 },
);
const riskParity = failure("risk_parity 权重搜索工作量过大", "core.work.portfolio_risk_parity", {
  combinations: 5000,
  k: 6,
  limit: 2000000000,
});

// Each refusal: the failure, and what the page writes in Simplified, English and Traditional.
const cases: [string, unknown, string, string, string][] = [
  [
    "a ruin simulation",
    ruin,
    "模拟次数 × 交易步数过大（20,000 × 5,000，最多 20,000,000）；请降低模拟次数或交易步数。",
    "Too much work: 20,000 simulations × 5,000 trades each exceeds 20,000,000; use fewer simulations or a shorter horizon.",
    "模擬次數 × 交易步數過大（20,000 × 5,000，最多 20,000,000）",
  ],
  [
    "a coach curve",
    coach,
    "交易笔数 × 测算点数过大（1,000,000 × 200，最多 30,000,000）；请缩小分析范围或减少参数数量。",
    "Too much work: 1,000,000 trades × 200 test points exceeds 30,000,000; narrow the analysis or use fewer points.",
    "交易筆數 × 測算點數過大（1,000,000 × 200，最多 30,000,000）",
  ],
  [
    "a risk-parity search",
    riskParity,
    "风险平价权重搜索工作量过大：组合数 × 18 × K × (K − 1) × K × K 不能超过 2,000,000,000（5,000 个组合、K = 6）；请减少搜索数量、缩小 K 或改用其他权重方法。",
    "Too much work for the risk-parity weight search: combinations × 18 × K × (K − 1) × K × K may not exceed 2,000,000,000 (5,000 combinations, K = 6); search fewer combinations, use a smaller K or another weighting method.",
    "風險平價權重搜尋工作量過大",
  ],
];

// The page's words in each language: the whole text, or (Traditional) a part of it as the
// converter shows it.
const languages: [string, number, (text: string) => string][] = [
  ["zh", 2, (text) => text],
  ["en", 3, (text) => text],
  ["zh-TW", 4, (text) => shownText(text)],
];

describe("a work refusal on the page", () => {
  beforeAll(() => initTranslations());

  it("falls back to the engine's message when the code is unknown to the page", () => {
    const f = failure("交易笔数过大", "core.work.not_worded", { trades: 1 });
    expect(errorText(f)).toBe("交易笔数过大");
  });

  it("comes through a task's failure, whose detail is its data", () => {
    const { detail, ...rest } = ruin;
    expect(errorText({ ...rest, data: detail })).toBe(cases[0][2]);
  });

  describe.each(languages)("in %s", (lang, column, shown) => {
    beforeAll(async () => {
      await i18next.changeLanguage(lang);
      if (lang === "zh-TW") await startTraditionalConversion();
    });
    afterAll(async () => {
      await i18next.changeLanguage("zh");
    });
    it.each(cases)("%s is written with its figures", (...row) => {
      const text = shown(errorText(row[1]));
      if (lang === "zh-TW") expect(text).toContain(row[column]);
      else expect(text).toBe(row[column]);
      if (lang === "en") expect(text).not.toMatch(/[\u3400-\u9fff]/);
    });
  });
});

import i18next from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { FORMULA_KEYS, formulaText } from "./glossaryFormulas";

const inLanguage = async (lang: string, formulas: string[]) => {
  await i18next.changeLanguage(lang);
  const shown = formulas.map((f) => formulaText(f, t));
  await i18next.changeLanguage("zh");
  return shown;
};

describe("glossary formulas", () => {
  beforeAll(() => void t("common.empty"));

  it.each([
    [
      "Sharpe = (mean return − risk-free) / stdev(return) × √252",
      "夏普比率 = (平均收益 − 无风险收益) / 收益标准差 × √252",
    ],
    ["Z = (x − mean) / stdev", "Z = (x − 均值) / 标准差"],
    ["skew = E[(x − μ)³] / σ³", "偏度 = E[(x − μ)³] / σ³"],
    ["β = cov(r, r_b) / var(r_b)", "β = r 与 r_b 的协方差 / r_b 的方差"],
    ["Own = a / b", "Own = a / b"],
  ])("%s reads in Chinese words with its symbols kept", async (engine, zh) => {
    expect(await inLanguage("zh", [engine])).toEqual([zh]);
  });

  it("reads in English as the engine wrote it", async () => {
    const engine = Object.keys(FORMULA_KEYS);
    expect(await inLanguage("en", engine)).toEqual(engine);
  });

  it("leaves no English word of the engine on the Chinese page", async () => {
    // Letters that stand for figures, abbreviations and the quote's two sides stay as they are.
    const kept = /^(?:[A-Za-z]|[A-Z]{2,5}|Q[13]|r_b|Ask|Bid)$/;
    const words = (await inLanguage("zh", Object.keys(FORMULA_KEYS)))
      .flatMap((f) => f.match(/[A-Za-z][A-Za-z_0-9]*/g) ?? [])
      .filter((w) => !kept.test(w));
    expect(words).toEqual([]);
  });
});

import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  aliasMap,
  correlationShade,
  correlationView,
  magicColor,
  magicLabel,
  mainSymbols,
  matrixCellText,
  matrixShade,
  matrixView,
  onlyMagicZero,
  readGroups,
  rhoText,
  toggleSelection,
  totalNet,
  winRateText,
} from "./magicModel";

describe("labels and colours of a magic number", () => {
  const aliases = aliasMap({
    items: [
      { magic: 7, alias: "Trend", color: "#ec4899", notes: "" },
      { magic: -3, alias: "", color: "" },
      { magic: "x", alias: "bad" },
    ],
  });
  it.each<[number, string, string]>([
    [7, "Trend", "#ec4899"],
    [-3, "-3", "#10b981"],
    [9, "9", "#fbbf24"],
    [16, "16", "#94a3b8"],
  ])("magic %i reads %s in %s", (magic, label, color) => {
    expect(magicLabel(magic, aliases)).toBe(label);
    expect(magicColor(magic, aliases)).toBe(color);
  });
  it("leaves out records without an integer magic", () => expect(aliases.size).toBe(2));
});

describe("selection", () => {
  it("removes a ticked magic and keeps the first eight", () => {
    let s: number[] = [];
    for (let m = 1; m <= 9; m++) s = toggleSelection(s, m);
    expect(s).toEqual([1, 2, 3, 4, 5, 6, 7, 8]);
    expect(toggleSelection(s, 3)).toEqual([1, 2, 4, 5, 6, 7, 8]);
  });
});

describe("groups", () => {
  const groups = readGroups({
    groups: [
      {
        magic: 0,
        trade_count: 3,
        net_profit: -12.5,
        win_rate: 33.333,
        profit_factor: 0.5,
        expectancy: -4.17,
        symbols: ["EURUSD", "XAUUSD", "GBPUSD", "USDJPY"],
      },
      {
        magic: "12",
        trade_count: 1,
        net_profit: 20,
        win_rate: 100,
        profit_factor: null,
        expectancy: 20,
        symbols: [],
      },
    ],
  });
  it("reads numbers given as text and keeps the engine's order", () =>
    expect(groups.map((g) => g.magic)).toEqual([0, 12]));
  it("formats figures, a missing one as a dash", () => {
    expect(winRateText(groups[0].win_rate)).toBe("33.3%");
    expect(mainSymbols(groups[0].symbols)).toBe("EURUSD, XAUUSD, GBPUSD");
    expect(mainSymbols(groups[1].symbols)).toBe("—");
    expect(totalNet(groups)).toBe("$7.50");
    expect(totalNet([{ ...groups[0], net_profit: null }])).toBe("—");
  });
  it.each<[number[], boolean]>([
    [[0], true],
    [[5], false],
    [[0, 5], false],
  ])("magic-0 note for %j: %s", (magics, shown) =>
    expect(onlyMagicZero(magics.map((magic) => ({ ...groups[0], magic })))).toBe(shown),
  );
});

describe("matrices", () => {
  const m = matrixView(
    {
      magics: [1, 2],
      symbols: ["EURUSD", "XAUUSD"],
      matrix: [
        { magic: 1, symbol: "EURUSD", net_profit: 100 },
        { magic: 2, symbol: "EURUSD", net_profit: -50 },
        { magic: 2, symbol: "XAUUSD", net_profit: 0 },
      ],
    },
    "symbols",
    "symbol",
  );
  it("finds cells by pair and shows 0 or a missing pair as a dash", () => {
    expect(matrixCellText(m.value(1, "EURUSD"))).toBe("$100.00");
    expect(matrixCellText(m.value(2, "XAUUSD"))).toBe("—");
    expect(matrixCellText(m.value(1, "XAUUSD"))).toBe("—");
  });
  it.each<[number | undefined, number, string]>([
    [100, 100, "rgba(16,185,129,0.65)"],
    [-50, 100, "rgba(244,63,94,0.4)"],
    [0, 100, "transparent"],
    [undefined, 100, "transparent"],
    [5, 0, "rgba(16,185,129,0.15)"],
  ])("shade of %s against %s", (v, max, shade) => expect(matrixShade(v, max)).toBe(shade));
});

describe("correlation", () => {
  it.each([
    ["zh", "至少需要三个交易日才能计算相关性。", "魔术号太多（120 个），一个相关矩阵最多 100 个。"],
    [
      "en",
      "At least three trading days are needed for a correlation.",
      "Too many magic numbers (120) for one correlation matrix; choose at most 100.",
    ],
  ])("says why there is no matrix in %s", async (lang, days, many) => {
    void t("common.empty");
    await i18next.changeLanguage(lang);
    const shown = [
      "At least three trading days are needed for a correlation.",
      "Too many magic numbers (120) for one correlation matrix; choose at most 100.",
      "",
    ].map((message) => correlationView({ message, magics: [], matrix: [] }).message);
    await i18next.changeLanguage("zh");
    expect(shown).toEqual([days, many, ""]);
  });
  it("a message wins over the table, and pairs are read either way round", () => {
    const withMessage = correlationView({ message: "too few days", magics: [1, 2], matrix: [] });
    expect(withMessage.message).toBe("too few days");
    const v = correlationView({ magics: [1, 2], matrix: [{ magic_a: 1, magic_b: 2, rho: 0.456 }] });
    expect(rhoText(v.rho(2, 1))).toBe("0.46");
    expect(rhoText(v.rho(1, 1))).toBe("—");
    expect(rhoText(-0.003)).toBe("0.00");
  });
  it.each<[number | undefined, boolean, string]>([
    [1, true, "rgba(148,163,184,0.2)"],
    [0.5, false, "rgba(244,63,94,0.375)"],
    [-1.2, false, "rgba(59,130,246,0.65)"],
    [0, false, "rgba(59,130,246,0.1)"],
  ])("shade of rho %s", (rho, diagonal, shade) =>
    expect(correlationShade(rho, diagonal)).toBe(shade),
  );
});

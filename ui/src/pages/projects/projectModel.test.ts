import { describe, expect, it } from "vitest";
import { decodeProject } from "../../api/decode/workspace";
import { t } from "../../i18n";
import {
  accountLine,
  currencyLine,
  EMPTY_PROJECT_FORM,
  filterLine,
  formFromRecord,
  linkedAccounts,
  pageCount,
  readProjectForm,
  toggleId,
  type ProjectForm,
} from "./projectModel";

const form = (over: Partial<ProjectForm>): ProjectForm => ({
  ...EMPTY_PROJECT_FORM,
  name: "黄金低风险",
  accountIds: ["a1"],
  ...over,
});

describe("reading the scenario form", () => {
  it.each([
    { case: "blank name", over: { name: "   " }, text: "请填写场景名称。" },
    { case: "no account", over: { accountIds: [] }, text: "请至少选择一个账户。" },
    {
      case: "start after end",
      over: { dateFrom: "2024-05-01", dateTo: "2024-04-30" },
      text: "起始日期不能晚于结束日期。",
    },
    {
      case: "magics that are not integers",
      over: { magics: "101, 7x, 3.5" },
      text: "策略编号只能填写整数，以下值无效：7x, 3.5",
    },
    {
      // Beyond 2^53 a number no longer holds every integer, so the magic sent would not be the one typed.
      case: "magics too large to be held exactly",
      over: { magics: "101, 99999999999999999999, 9007199254740993" },
      text: "策略编号只能填写整数，以下值无效：99999999999999999999, 9007199254740993",
    },
    {
      case: "the name check comes first",
      over: { name: "", accountIds: [], magics: "x" },
      text: "请填写场景名称。",
    },
  ])("stops on $case", ({ over, text }) => {
    const r = readProjectForm(form(over));
    expect(r.ok).toBe(false);
    if (!r.ok) expect(t(r.key, r.params)).toBe(text);
  });

  it("builds the payload: symbols upper-cased, magics as numbers, only set filters", () => {
    const r = readProjectForm(
      form({
        name: "  网格 EA  ",
        accountIds: ["a2", "a1"],
        dateFrom: "2024-01-01",
        symbols: " xauusd , , eurusd",
        magics: "101, 202",
        sides: ["sell"],
        onlyWithSl: true,
        notes: "  假设  ",
      }),
    );
    expect(r).toEqual({
      ok: true,
      payload: {
        name: "网格 EA",
        account_ids: ["a2", "a1"],
        date_from: "2024-01-01",
        date_to: null,
        base_currency: "USD",
        filter: {
          symbols: ["XAUUSD", "EURUSD"],
          magics: [101, 202],
          sides: ["sell"],
          only_with_sl: true,
        },
        notes_md: "假设",
      },
    });
  });

  it("sends an empty filter when nothing is set", () => {
    const r = readProjectForm(form({}));
    expect(r.ok && r.payload.filter).toEqual({});
  });

  it("keeps the order in which accounts were chosen", () => {
    expect(toggleId(toggleId(toggleId([], "b"), "a"), "b")).toEqual(["a"]);
    expect(toggleId(["a"], "c")).toEqual(["a", "c"]);
  });
});

const record = (over: Record<string, unknown>) =>
  decodeProject({ id: "p1", name: "P", account_ids: ["a1"], ...over });

describe("editing a scenario", () => {
  it("fills the form from the record, keeping only buy and sell sides", () => {
    const f = formFromRecord(
      record({
        date_from: "2024-01-01",
        base_currency: "",
        filter: {
          symbols: ["XAUUSD", "EURUSD"],
          magics: [1, 2],
          sides: ["buy", "long"],
          exclude_outliers: true,
        },
        notes_md: "n",
      }),
    );
    expect(f).toMatchObject({
      dateFrom: "2024-01-01",
      dateTo: "",
      baseCurrency: "USD",
      symbols: "XAUUSD, EURUSD",
      magics: "1, 2",
      sides: ["buy"],
      onlyWithSl: false,
      excludeOutliers: true,
      notes: "n",
    });
  });
});

describe("scenario card", () => {
  const accounts = [
    { id: "a1", name: "One" },
    { id: "a2", name: "Two" },
    { id: "a3", name: "Three" },
  ];
  it.each<[string[], string]>([
    [[], "未选择账户"],
    [["a1", "gone"], "One / gone"],
    [["a1", "a2", "a3", "a4", "a5"], "One / Two / Three 等 5 个"],
  ])("account line of %j", (ids, line) => expect(accountLine(ids, accounts, t)).toBe(line));

  it.each([
    [{}, "未设置额外过滤"],
    [{ date_to: "2024-06-30" }, "不限 至 2024-06-30"],
    [
      {
        date_from: "2024-01-01",
        date_to: "2024-06-30",
        filter: {
          symbols: ["XAUUSD"],
          magics: [7],
          sides: ["buy", "sell", "x"],
          only_with_sl: true,
          exclude_outliers: true,
        },
      },
      "2024-01-01 至 2024-06-30 · 品种 XAUUSD · 策略编号 7 · 方向 买入/卖出/x · 仅含止损 · 排除异常值",
    ],
  ])("filter line of %j", (over, line) => expect(filterLine(record(over), t)).toBe(line));

  // A project over a dollar and a yen account is no dollar project: its card names both.
  it.each<[string[], string, string, boolean]>([
    [["u1"], "USD", "USD", false],
    [["u1", "u2"], "EUR", "EUR", false],
    [["u1", "j1"], "USD", "JPY / USD", true],
    [["j1", "gone"], "", "USD", false],
  ])("currency of %j based in %j reads %j", (ids, base, text, warned) => {
    const rows = [
      { id: "u1", name: "U1", currency: "USD" },
      { id: "u2", name: "U2", currency: "usd" },
      { id: "j1", name: "J1", currency: "JPY" },
    ];
    const line = currencyLine({ accountIds: ids, baseCurrency: base }, rows, t);
    expect(line.text).toBe(text);
    expect(line.warning !== null).toBe(warned);
    if (warned) expect(line.warning).toBe(t("projects.mixed_currencies", { currencies: text }));
  });

  it("counts an account in two scenarios twice", () => {
    expect(
      linkedAccounts([record({ account_ids: ["a1", "a2"] }), record({ account_ids: ["a1"] })]),
    ).toBe(3);
  });

  it.each<[number, number]>([
    [0, 1],
    [10, 1],
    [11, 2],
    [25, 3],
  ])("%d scenarios make %d pages", (n, pages) => expect(pageCount(n)).toBe(pages));
});

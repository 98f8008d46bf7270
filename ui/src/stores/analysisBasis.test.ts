import i18next from "i18next";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { initTranslations, t } from "../i18n";
import { resolveBasis } from "./analysisBasis";
import type { AccountRow } from "./types";

const imported = (initialBalance: number) => ({ initialBalance, source: "imported" });
const accounts = [
  { id: "usd", name: "A", currency: "USD", imported_analysis_basis: imported(10000) },
  { id: "usd2", name: "B", currency: "USD", imported_analysis_basis: imported(5000) },
  { id: "jpy", name: "C", currency: "JPY", imported_analysis_basis: imported(3000000) },
] as unknown as AccountRow[];

const basisOf = (ids: string[], stored = {}) =>
  resolveBasis({
    projectAccountIds: ids,
    baseCurrency: "USD",
    account: undefined,
    accounts,
    stored,
    readStored: () => null,
  });

beforeAll(async () => {
  initTranslations();
  await i18next.changeLanguage("en");
});
afterAll(() => i18next.changeLanguage("zh"));

// A project's basis adds its accounts' balances only within one currency.
describe("a project's capital basis", () => {
  it.each<[string, string[], string, number, string[] | null]>([
    ["one currency is summed", ["usd", "usd2"], "$15,000", 15000, null],
    [
      "dollars and yen are named apart",
      ["usd", "usd2", "jpy"],
      "JPY 3,000,000 + $15,000",
      15000,
      ["JPY", "USD"],
    ],
  ])("%s", (_, ids, label, balance, mixed) => {
    const b = basisOf(ids);
    expect(b.balanceLabel).toBe(label);
    expect(b.initialBalance).toBe(balance);
    expect(b.mixedCurrencies).toEqual(mixed);
    if (mixed) {
      expect(b.isEstimatedBalance).toBe(true);
      expect(b.note).toBe(
        t("analysis_basis.note_mixed", { balances: label, currencies: mixed.join(" / ") }),
      );
    }
  });

  it("keeps a balance set by hand, in its own currency", () => {
    const b = basisOf(["usd", "jpy"], { initialBalance: 20000, source: "manual" });
    expect(b.mixedCurrencies).toBeNull();
    expect(b.balanceLabel).toBe("$20,000");
  });
});

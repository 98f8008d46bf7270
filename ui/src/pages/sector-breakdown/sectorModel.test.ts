import { describe, expect, it } from "vitest";
import {
  EMPTY_FORM,
  bestSector,
  canSaveTag,
  corrCell,
  scopeAccountsOf,
  scoreCardTone,
  scoreTone,
  sectorRows,
  shownTags,
  tagAccountName,
} from "./sectorModel";

describe("sector breakdown", () => {
  const accounts = [
    { id: "a1", name: "Main", source_type: "mt4_html" },
    { id: "lib", name: "Library EA", source_type: "ea_library" },
  ];

  it("leaves library accounts out of the editor and names their tags by id", () => {
    const scoped = scopeAccountsOf(accounts, ["a1", "lib"]);
    expect(scoped).toEqual([{ id: "a1", name: "Main" }]);
    const tag = { account_id: "lib", sector: "Grid", color: "#fff", description: "" };
    expect(tagAccountName(tag, scoped)).toBe("lib");
  });

  it("shows only the tags of the scope's accounts", () => {
    const tags = ["a1", "zz"].map((id) => ({
      account_id: id,
      sector: "S",
      color: "",
      description: "",
    }));
    expect(shownTags(tags, ["a1"]).map((x) => x.account_id)).toEqual(["a1"]);
  });

  it.each([
    [true, { ...EMPTY_FORM, accountId: "a", sector: " Trend " }, true],
    [true, { ...EMPTY_FORM, accountId: "a", sector: "   " }, false],
    [true, { ...EMPTY_FORM, sector: "Trend" }, false],
    [false, { ...EMPTY_FORM, accountId: "a", sector: "Trend" }, false],
  ])("engine ready %s, form %j: can save %s", (ready, form, ok) =>
    expect(canSaveTag(ready, form)).toBe(ok),
  );

  it("starts the form with a colour, so the command's default colour is never used", () =>
    expect(EMPTY_FORM.color).toBe("#3b82f6"));

  it.each([
    [60, "good"],
    [59.9, "warn"],
    [40, "warn"],
    [39.9, "bad"],
  ])("a header score of %j has the %s tone", (v, tone) => expect(scoreTone(v)).toBe(tone));

  it("a missing score counts as 0 in the card", () => {
    expect(scoreCardTone(null)).toBe("warn");
    expect(scoreCardTone(91.5)).toBe("good");
  });

  it("picks the best group by net profit, the first among equals", () => {
    const b = {
      by_sector: [
        { sector: "A", net_profit: 5 },
        { sector: "B", net_profit: 9 },
        { sector: "C", net_profit: 9 },
      ],
    };
    expect(bestSector(b)).toBe("B");
    expect(bestSector({ by_sector: [] })).toBe("—");
  });

  it("fills a correlation cell by sign at the value's strength", () => {
    expect(corrCell(-0.6)).toEqual({
      text: "-0.60",
      background: "rgba(239, 68, 68, 0.6)",
      color: "#fff",
    });
    expect(corrCell(0.3)).toEqual({ text: "0.30", background: "rgba(34, 197, 94, 0.3)" });
  });

  it("shows a missing win rate as 0", () =>
    expect(sectorRows({ by_sector: [{ sector: "A", win_rate: null }] })[0].winRate).toBe("0.0%"));
});

import { describe, expect, it } from "vitest";
import { cellText } from "../../components/analysis/DataTable";
import { boardColumns, boardView, closeDay } from "./topWorstModel";

const t = (key: string, p?: Record<string, unknown>) => (p ? `${key}${JSON.stringify(p)}` : key);

describe("leaderboards", () => {
  it.each<[string, object, "winners" | "losers", string]>([
    [
      "winners with their share",
      { pareto: { top_winners_share_pct: 61.7 }, n_winners_total: 80 },
      "winners",
      'daily_top_worst.winners_sub{"pct":"62","total":80}',
    ],
    [
      "losers with their share",
      { pareto: { worst_losers_share_pct: 33.2 }, n_losers_total: 12 },
      "losers",
      'daily_top_worst.losers_sub{"pct":"33","total":12}',
    ],
    [
      "a missing share and count read 0",
      {},
      "winners",
      'daily_top_worst.winners_sub{"pct":"0","total":0}',
    ],
  ])("%s", (_, r, board, subtitle) => {
    const v = boardView(r, board, 5, t);
    expect(v.subtitle).toBe(subtitle);
    expect(v.title).toContain('{"n":5}');
    expect(v.rows).toEqual([]);
  });
  it("formats lots, holding and signed P&L", () => {
    const row = { symbol: "EURUSD", side: "buy", lots: 0.1, hold_minutes: 95, pnl: 123.4 };
    const cols = boardColumns("winners", t);
    const cells = cols.map((c) => cellText(c, row, 0));
    expect([...cells.slice(0, 3), cells[4]]).toEqual(["EURUSD", "trades.buy", "0.10", "+$123"]);
    expect(cells[3]).toMatch(/^1\.6 /);
    expect(cellText(cols[1], { side: "hedge" }, 0)).toBe("hedge");
  });
  // The P&L is coloured by its own sign on either board: a losing day on the winners board is red.
  it.each<["winners" | "losers", number, string]>([
    ["winners", 123.4, "text-success"],
    ["winners", -5, "text-danger"],
    ["losers", -80, "text-danger"],
    ["losers", 12, "text-success"],
    ["losers", 0, ""],
  ])("on the %s board a P&L of %d is coloured %j", (board, pnl, cls) => {
    const col = boardColumns(board, t)[4];
    const of = col.cellClassName as (r: { pnl: number }, i: number) => string;
    const colours = of({ pnl }, 0)
      .split(/\s+/)
      .filter((c) => c.startsWith("text-"));
    expect(colours).toEqual(cls ? [cls] : []);
  });

  it.each<[string, unknown, string]>([
    ["the day of an account-local closing moment", "2025-07-24T23:59:10", "2025-07-24"],
    ["a moment written with a blank", "2025-01-02 08:00:00", "2025-01-02"],
    ["a date alone", "2024-12-31", "2024-12-31"],
    ["no closing moment", undefined, ""],
    ["a text that is no date", "yesterday", ""],
  ])("dates each trade: %s", (_, closeTime, day) => {
    expect(closeDay(closeTime)).toBe(day);
    const cols = boardColumns("losers", t);
    const date = cols.find((c) => c.key === "date")!;
    expect(date.label).toBe("daily_top_worst.col_date");
    expect(cellText(date, { close_time: closeTime as string }, 0)).toBe(day || "—");
  });
});

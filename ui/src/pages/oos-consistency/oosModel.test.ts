import { describe, expect, it } from "vitest";
import {
  decayKpis,
  markLabel,
  reliabilityTone,
  scoreText,
  segmentRows,
  shareFraction,
  shareInBounds,
  shareRequest,
  startDateFromMarks,
  verdictOf,
  verdictTone,
  winRateDeltaText,
} from "./oosModel";
import { t as translate } from "../../i18n";

const t = (key: string) => key;

describe("out-of-sample consistency", () => {
  it.each([
    ["consistent", "good"],
    ["mild_decay", "warn"],
    ["overfit_likely", "bad"],
    ["insufficient_data", "neutral"],
    ["something_else", "neutral"],
  ])("verdict %s has the %s tone", (v, tone) => expect(verdictTone(verdictOf(v))).toBe(tone));

  it("treats an unknown verdict as unknown", () => expect(verdictOf("x")).toBe("unknown"));

  it.each([
    ["moderate", "info"],
    ["low", "warn"],
    ["very_low", "bad"],
    ["unavailable", "bad"],
  ])("reliability %s has the %s tone", (level, tone) => expect(reliabilityTone(level)).toBe(tone));

  it("shows a missing score as a dash", () => {
    expect(scoreText(null)).toBe("—");
    expect(scoreText(undefined)).toBe("—");
    expect(scoreText(87.25)).toBe("87.3");
  });

  it.each([
    [25, 0.25],
    [0, 0],
  ])("sends a share of %j%% as %j", (pct, f) => expect(shareFraction(pct)).toBe(f));

  it.each<[number, string, { send: boolean; share?: number }]>([
    [30, "", { send: true, share: 0.3 }],
    [10, "", { send: true, share: 0.1 }],
    [50, "", { send: true, share: 0.5 }],
    [95, "", { send: false }],
    [9.5, "", { send: false }],
    [50.5, "", { send: false }],
    [0, "", { send: false }],
    [Number.NaN, "", { send: false }],
    // A start date takes precedence: the analysis runs without the share out of bounds.
    [95, "2024-03-01", { send: true }],
    [25, "2024-03-01", { send: true, share: 0.25 }],
  ])("a share of %j%% with the date %j is sent as %j", (pct, date, request) => {
    expect(shareRequest(pct, date)).toEqual(request);
    expect(shareInBounds(pct)).toBe(request.share !== undefined);
  });

  it.each<[string, string]>([
    ["72c69d66-5e02-4d0a", "Gold EA · 2024-05-01"],
    ["9f00aa11-0000-4000", "9f00aa11 · 2024-05-01"],
  ])("names the account of the mark %s", (id, label) =>
    expect(
      markLabel({ account_id: id, oos_start_date: "2024-05-01" }, [
        { id: "72c69d66-5e02-4d0a", name: "Gold EA" },
      ]),
    ).toBe(label),
  );

  it.each([
    [-0.034, "-3.4%", "warn"],
    [0, "+0.0%", "good"],
    [null, "—", "neutral"],
  ])("a win-rate change of %j shows %s in the %s tone", (v, text, tone) => {
    expect(winRateDeltaText(v)).toBe(text);
    expect(decayKpis({ win_rate_delta: v }, t)[2]).toMatchObject({ value: text, tone });
  });

  it.each([
    [null, "—", "neutral"],
    [0.8, "0.80", "good"],
    [0.5, "0.50", "warn"],
    [0.49, "0.49", "bad"],
  ])("a Sharpe decay of %j shows %s, %s", (v, text, tone) =>
    expect(decayKpis({ sharpe_decay_ratio: v }, t)[0]).toMatchObject({ value: text, tone }),
  );

  it("profit factor decay is good from 0.8 and otherwise warn", () => {
    expect(decayKpis({ pf_decay_ratio: 0.79 }, t)[1].tone).toBe("warn");
    expect(decayKpis({ pf_decay_ratio: 10.6 }, t)[1]).toMatchObject({
      value: "10.60",
      tone: "good",
    });
  });

  it("takes the start date of the scope's own account from the marks", () => {
    const marks = [
      { account_id: "a", oos_start_date: "2024-01-01" },
      { account_id: "b", oos_start_date: "2024-06-01" },
    ];
    expect(startDateFromMarks(marks, "b")).toBe("2024-06-01");
    expect(startDateFromMarks(marks, "c")).toBe("");
    expect(startDateFromMarks(marks, undefined)).toBe("");
  });

  it("lists a segment's figures, a missing win rate as a dash", () => {
    const rows = segmentRows(
      {
        net_profit: 1844.96,
        win_rate: null,
        sharpe: 2.7459,
        profit_factor: 6.5013,
        max_dd_pct: 1.33,
        expectancy: -1,
      },
      t,
    );
    expect(rows.map((r) => r[2])).toEqual(["+$1,844.96", "—", "2.75", "6.50", "1.3%", "-$1.00"]);
    expect(rows.every((r) => r[3] === "")).toBe(true);
  });

  it("gives the reason beside a segment figure the engine left out", () => {
    const reason = "权益曾降到零或以下";
    const rows = segmentRows(
      {
        net_profit: -40,
        sharpe: null,
        sharpe_reason: reason,
        max_dd_pct: null,
        max_dd_pct_reason: reason,
      },
      t,
    );
    const byId = Object.fromEntries(rows.map((r) => [r[0], [r[2], r[3]]]));
    const shown = translate("common.equity_at_or_below_zero");
    expect(byId.sharpe).toEqual(["—", shown]);
    expect(byId.max_dd).toEqual(["—", shown]);
    expect(byId.pf).toEqual(["—", ""]);
  });
});

// @vitest-environment jsdom
import i18next from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import { initTranslations, t } from "../../i18n";
import {
  actionItems,
  affectedRows,
  clampField,
  closeTimeText,
  insufficientText,
  metricPanels,
  miniTiles,
  qualityItems,
  recalculate,
  RECENT_RANGE,
  riskLevelOf,
  riskPill,
  rollingRows,
  scoreText,
  segmentRows,
  severityText,
  signalCards,
  signalChange,
  signalValue,
  WINDOW_RANGE,
} from "./degradationModel";

// Texts come back as their keys with their figures, so the cases read what the page asks for.
const keyed = (key: string, params?: Record<string, unknown>) =>
  params ? `${key}${JSON.stringify(params)}` : key;

describe("number fields", () => {
  it.each<[unknown, number]>([
    ["5", 10],
    ["250", 200],
    ["12.6", 13],
    ["", 10],
    ["1", 10],
    ["abc", 10],
    ["30", 30],
  ])("window %j shows %d", (typed, shown) => expect(clampField(typed, WINDOW_RANGE)).toBe(shown));

  it.each<[unknown, number]>([
    ["0", 1],
    ["9", 8],
    ["4.4", 4],
    ["", 1],
  ])("recent %j shows %d", (typed, shown) => expect(clampField(typed, RECENT_RANGE)).toBe(shown));

  it("applies a changed pair and reloads an unchanged one", () => {
    const applied = { window: 30, recent: 3 };
    expect(recalculate({ window: 30, recent: 3 }, applied)).toEqual({
      next: applied,
      changed: false,
    });
    expect(recalculate({ window: 30, recent: 4 }, applied)).toEqual({
      next: { window: 30, recent: 4 },
      changed: true,
    });
    expect(recalculate({ window: 500, recent: 0 }, applied).next).toEqual({
      window: 200,
      recent: 1,
    });
  });
});

describe("score and level", () => {
  it.each<[unknown, string]>([
    [72.5, "73"],
    [0, "0"],
    [undefined, "—"],
    [Number.NaN, "—"],
  ])("score %j shows %s", (v, shown) => expect(scoreText(v)).toBe(shown));

  it("takes a result without a level as under watch", () => {
    expect(riskLevelOf({})).toBe("watch");
    expect(riskPill("watch", keyed)).toEqual({
      text: "strategy_degradation.risk_watch",
      tone: "warning",
    });
  });

  it.each([
    ["normal", "strategy_degradation.risk_normal", "success"],
    ["warning", "strategy_degradation.risk_warning", "danger"],
    ["critical", "strategy_degradation.risk_critical", "critical"],
    ["odd", "odd", "warning"],
  ])("level %s is %s in %s", (level, text, tone) =>
    expect(riskPill(level, keyed)).toEqual({ text, tone }),
  );
});

describe("quality and tiles", () => {
  beforeAll(() => initTranslations());

  it("is sure of a high confidence only, and words its note by the engine's code", () => {
    const high = qualityItems(
      {
        confidence: {
          level: "high",
          message: "近期段共 90 笔交易；…",
          message_code: { code: "degradation.confidence", params: { n: 90 } },
        },
      },
      t,
    );
    expect(high[0].level).toBe("ok");
    expect(high[0].detail).toBe(t("messages.degradation.confidence", { n: 90 }));
    const none = qualityItems(null, keyed);
    expect(none[0]).toMatchObject({
      level: "estimated",
      detail: "strategy_degradation.quality_confidence_detail",
    });
  });

  it("shows the applied recent windows and the engine's window, never a made-up count", () => {
    const tiles = miniTiles(
      {
        trade_count: 120,
        window_trades: 20,
        recent_trade_count: 60,
        confidence: { level: "medium" },
      },
      { window: 30, recent: 4 },
      keyed,
    );
    expect(Object.fromEntries(tiles.map((x) => [x.id, x.value]))).toEqual({
      total: "120",
      recent_sample: "60",
      window: "20",
      recent_window: "4",
      confidence: "strategy_degradation.conf_medium",
      start: "-",
    });
    const bare = miniTiles({}, { window: 30, recent: 3 }, keyed);
    expect(bare.find((x) => x.id === "total")?.value).toBe("—");
    expect(bare.find((x) => x.id === "window")?.value).toBe("30");
    expect(bare.find((x) => x.id === "confidence")?.value).toBe("strategy_degradation.conf_low");
  });

  it("leaves out a panel whose record is absent and shows per cent of fractions", () => {
    const panels = metricPanels(
      {
        recent: {
          date_from: "2024-02-14",
          win_rate: 0.4567,
          max_drawdown_pct: 0.12,
          max_loss_streak: 4,
        },
      },
      keyed,
    );
    expect(panels.map((p) => p.id)).toEqual(["recent"]);
    expect(panels[0].range).toBe("2024-02-14 ~ -");
    const v = Object.fromEntries(panels[0].tiles.map((x) => [x.id, x.value]));
    expect(v).toMatchObject({ win_rate: "45.7%", max_dd: "12.0%", loss_streak: "4", pf: "—" });
    expect(panels[0].tiles.find((x) => x.id === "max_dd")?.hint).toBeUndefined();
  });

  it("shows a drawdown left out for a balance below zero as — with the reason", () => {
    const reason = "权益曾降到零或以下";
    const [recent] = metricPanels(
      { recent: { max_drawdown_pct: null, max_drawdown_pct_reason: reason } },
      keyed,
    );
    const dd = recent.tiles.find((x) => x.id === "max_dd");
    expect([dd?.value, dd?.hint]).toEqual(["—", t("common.equity_at_or_below_zero")]);
    const rows = rollingRows({
      rolling_windows: [
        { index: 1, max_drawdown_pct: 1 },
        { index: 2, max_drawdown_pct: null, max_drawdown_pct_reason: reason },
      ],
    });
    expect(rows.map((r) => [r.drawdown, r.drawdownReason])).toEqual([
      ["100.0%", ""],
      ["—", t("common.equity_at_or_below_zero")],
    ]);
  });
});

describe("signals", () => {
  it.each([
    ["win_rate", 0.5, "50.0%"],
    ["drawdown", 0.031, "3.1%"],
    ["profit_factor", 1.234, "1.23"],
    ["frequency", 30, "30"],
    ["frequency", 43, "43"],
    ["loss_streak", 4, "4"],
    ["loss_streak", 0, "0"],
  ])("%s baseline %d shows %s", (key, v, shown) => expect(signalValue(key, v)).toBe(shown));

  // The move from baseline to recent, whatever the engine's decline measure says.
  it.each([
    ["expectancy", 10, 55, 0, "+450.0%"],
    ["expectancy", 20, 5, 0.75, "-75.0%"],
    ["expectancy", 0, 5, 0, "—"],
    ["win_rate", 0.628, 0.643, -0.015, "+1.5%"],
    ["win_rate", 0.6, 0.45, 0.15, "-15.0%"],
    ["profit_factor", 1.19, 2.38, 0, "+100.0%"],
    ["frequency", 43, 42, 1 / 43, "-2.3%"],
    ["drawdown", 0.05, 0.1, 1, "+100.0%"],
    ["drawdown", 0.05, 0.05, 0, "0.0%"],
    ["loss_streak", 3, 5, 2, 'strategy_degradation.trades_unit{"v":"2"}', "+"],
    ["loss_streak", 4, 3, -1, 'strategy_degradation.trades_unit{"v":"-1"}'],
    ["other", 1, 2, 1.5, "1.50"],
    ["win_rate", null, 0.5, null, "—"],
  ])("%s %j → %j (engine change %j) shows %s", (key, baseline, recent, change, body, sign = "") =>
    expect(signalChange({ key, baseline, recent, change }, keyed)).toBe(`${sign}${body}`),
  );

  it("words a known signal by its key and status, and treats an unknown status as watch", () => {
    const [a, watched, b] = signalCards(
      {
        signals: [
          { key: "win_rate", label: "胜率", status: "ok", severity: "info", explanation: "…" },
          { key: "win_rate", label: "胜率", status: "watch", severity: "medium" },
          {
            key: "custom",
            label: "Own",
            status: "odd",
            severity: "medium",
            explanation: "Own text",
          },
        ],
      },
      keyed,
    );
    // A signal that is fine does not read as weakening.
    expect(a).toMatchObject({
      label: "strategy_degradation.signal_win_rate",
      explanation: "strategy_degradation.signal_ok_explain",
      status: "ok",
      severity: "strategy_degradation.severity_info",
    });
    expect(watched.explanation).toBe("strategy_degradation.signal_win_rate_explain");
    expect(b).toMatchObject({ label: "Own", explanation: "Own text", status: "watch" });
  });
});

describe("signal severities", () => {
  it.each([
    ["zh", ["提示", "中", "高", "严重", "SEVERE"]],
    ["en", ["INFO", "MEDIUM", "HIGH", "CRITICAL", "SEVERE"]],
  ])("read in %s, one the page does not know in capitals", async (lang, words) => {
    void t("common.empty");
    await i18next.changeLanguage(lang);
    const shown = ["info", "medium", "high", "critical", "severe"].map((v) => severityText(v, t));
    await i18next.changeLanguage("zh");
    expect(shown).toEqual(words);
  });
});

describe("tables", () => {
  it("numbers windows by their index or position and shows missing figures as —", () => {
    const rows = rollingRows({
      rolling_windows: [{ index: 7, net_profit: -12 }, { win_rate: 0.5 }],
    });
    expect(rows.map((r) => [r.index, r.net, r.winRate, r.pf])).toEqual([
      ["7", -12, "—", "—"],
      ["2", null, "50.0%", "—"],
    ]);
  });

  it("words segment statuses and sessions", () => {
    const rows = segmentRows(
      {
        segments: {
          session: [
            { key: "london", status: "decaying", recent_expectancy: -3, recent_profit_factor: 0.5 },
            { key: "x", status: "ok" },
          ],
        },
      },
      "session",
      keyed,
    );
    expect(rows.map((r) => [r.label, r.status, r.statusText, r.pf])).toEqual([
      [t("performance.session_london"), "decaying", "strategy_degradation.status_decaying", "0.50"],
      ["x", "normal", "strategy_degradation.status_normal", "—"],
    ]);
    expect(segmentRows({}, "symbol", keyed)).toEqual([]);
  });

  it.each([
    ["2024-03-14T00:10:00.123Z", "2024-03-14 00:10:00"],
    ["2024-03-14T00:10:00Z", "2024-03-14 00:10:00"],
    ["", "-"],
    [null, "-"],
  ])("close time %j shows %s", (v, shown) => expect(closeTimeText(v)).toBe(shown));

  it("shows a dragging trade's missing fields as -", () => {
    expect(affectedRows({ affected_trades: [{ ticket: "9", profit_net: -40 }] })[0]).toMatchObject({
      ticket: "9",
      symbol: "-",
      magic: "-",
      closeTime: "-",
      pnl: -40,
    });
  });

  it("words the engine's action items and keeps unknown ones", () => {
    expect(
      actionItems(
        { action_items: ["当前没有明显退化证据，继续按固定窗口跟踪即可。", "Own", 3] },
        keyed,
      ),
    ).toEqual(["strategy_degradation.action_keep_tracking", "Own"]);
  });
});

describe("unavailable", () => {
  it.each([
    [
      { available: false, reason: "not_enough_trades", trade_count: 42, message: "至少需要…" },
      'strategy_degradation.reason_not_enough_trades{"need":60,"n":42}',
    ],
    [{ available: false, reason: "no_trades" }, "strategy_degradation.reason_no_trades"],
    [{ available: false, message: "Own" }, "Own"],
    [{ available: false }, "strategy_degradation.insufficient_desc"],
  ])("%j reads %s", (r, text) => expect(insufficientText(r, 30, keyed)).toBe(text));
});

import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  bucketRows,
  consistencyView,
  durationText,
  isInsufficient,
  qualityItems,
  styleEntry,
  styleKpis,
} from "./tradingStyleModel";

const tr = (key: string, p?: Record<string, unknown>) => `${key}${p ? JSON.stringify(p) : ""}`;

describe("the style table", () => {
  it.each<[unknown, string, string, string]>([
    ["scalper", "lightning", "violet", "trading_style.desc_scalper"],
    ["day_trader", "sun", "amber", "trading_style.desc_day_trader"],
    ["swing", "wind", "success", "trading_style.desc_swing"],
    ["position", "anchor", "blue", "trading_style.desc_position"],
    ["mixed", "shuffle", "danger", "trading_style.desc_mixed"],
    ["hodler", "shuffle", "danger", "trading_style.desc_mixed"],
    ["constructor", "shuffle", "danger", "trading_style.desc_mixed"],
    [undefined, "shuffle", "danger", "trading_style.desc_mixed"],
  ])("%j draws %s in %s", (style, icon, colour, descKey) =>
    expect(styleEntry(style)).toEqual({ icon, colour, descKey }),
  );
});

describe("consistency", () => {
  it.each<[unknown, string, string, string]>([
    [0.81, "81", "success", "trading_style.consistency_high"],
    [0.8, "80", "success", "trading_style.consistency_fair"],
    [0.51, "51", "success", "trading_style.consistency_fair"],
    [0.5, "50", "warning", "trading_style.consistency_medium"],
    [0.3, "30", "warning", "trading_style.consistency_chaos"],
    [undefined, "0", "warning", "trading_style.consistency_chaos"],
  ])("%j reads %s, %s, %s", (score, value, tone, verdict) =>
    expect(consistencyView(score, tr)).toEqual({ value, tone, verdict }),
  );
});

describe("holding durations", () => {
  it.each<[unknown, string]>([
    [59.96, "60.0 分钟"],
    [60, "1.0 小时"],
    [1439, "24.0 小时"],
    [1440, "1.0 天"],
    [null, "—"],
    [Number.POSITIVE_INFINITY, "—"],
  ])("%j minutes read %s", (m, text) => expect(durationText(m)).toBe(text));
  it("reads its unit from the translation table", () =>
    expect(durationText(90)).toMatch(/^1\.5 \S/));
});

describe("cards, distribution and quality", () => {
  it("counts a missing number as 0", () => {
    const kpis = styleKpis({}, tr);
    expect(kpis.map((k) => k.id)).toEqual(["median", "active_days", "trades_per_day", "range"]);
    expect(kpis[1].value).toBe("0");
    expect(kpis[2].value).toBe("0.0");
    expect(kpis[0].value).toBe("0.0 分钟");
  });
  it("reads the engine's figures", () => {
    const kpis = styleKpis(
      {
        duration: { median_min: 30, p25_min: 5, p75_min: 120, min: 1, max: 2880 },
        frequency: { days_active: 42, trades_per_day: 3.456 },
      },
      tr,
    );
    expect(kpis[1].value).toBe("42");
    expect(kpis[2].value).toBe("3.5");
    expect(kpis[3].value).toContain("2.0");
  });
  it("draws every bucket at least 2 % wide, in the order received", () => {
    expect(
      bucketRows(
        {
          duration_distribution: [
            { label: "< 5 min", count: 0, share: 0 },
            { label: "5-30 min", count: 3, share: 0.375 },
          ],
        },
        tr,
      ),
    ).toEqual([
      { label: "< 5 min", width: 2, text: 'trading_style.bucket_hint{"n":0,"pct":"0.0"}' },
      { label: "5-30 min", width: 37.5, text: 'trading_style.bucket_hint{"n":3,"pct":"37.5"}' },
    ]);
    expect(bucketRows({}, tr)).toBeNull();
  });
  it.each<[Record<string, unknown> | null, string]>([
    [{ duration: { median_min: 3 } }, "ok"],
    [{}, "missing"],
    [null, "missing"],
  ])("%j gives quality %s", (r, level) => expect(qualityItems(r, tr)[0].level).toBe(level));
  it("is insufficient unless available", () => {
    expect(isInsufficient({ available: true })).toBe(false);
    expect(isInsufficient({ available: false })).toBe(true);
  });
});

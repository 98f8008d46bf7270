// @vitest-environment jsdom
import i18next from "i18next";
import { beforeAll, describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { mount } from "../../lib/render-hook.testing";
import { catalogue, engineNote } from "../../i18n/messageCatalogue.testing";
import {
  barRows,
  dailyEmptyView,
  dailyQualityItem,
  dailyResourceKey,
  DailySparkline,
  DailyScatterPlot,
  DailyVerdictBanner,
  formatDailyDuration,
  formatDailyMoney,
  formatDailyPct,
  formatDailySignedMoney,
  scatterLayout,
  sparklinePoints,
  verdictTone,
} from "./index";

beforeAll(async () => {
  t("common.empty");
  await i18next.changeLanguage("en");
});

describe("daily formatters", () => {
  it.each<[string, unknown, string]>([
    ["under an hour", 45, "45 min"],
    ["59.6 rounds to 60 yet stays minutes", 59.6, "60 min"],
    ["one hour", 60, "1.0 h"],
    ["hours", 150, "2.5 h"],
    ["one day", 1440, "1.0 d"],
    ["days", 4320, "3.0 d"],
    ["zero", 0, "0 min"],
    ["negative", -1, "—"],
    ["not finite", NaN, "—"],
    ["absent", undefined, "—"],
    ["text", "60", "—"],
  ])("duration: %s", (_, minutes, want) => expect(formatDailyDuration(minutes)).toBe(want));

  it.each<[unknown, number | undefined, string]>([
    [12.345, undefined, "12.3%"],
    [50, 0, "50%"],
    [-3.14159, 2, "-3.14%"],
    [null, undefined, "—"],
    [Infinity, undefined, "—"],
  ])("percentage of %s with %s digits", (v, d, want) => expect(formatDailyPct(v, d)).toBe(want));

  it.each<[unknown, number | undefined, string, string]>([
    [1234, undefined, "$1,234", "+$1,234"],
    [-1234.4, undefined, "-$1,234", "-$1,234"],
    [0, undefined, "$0", "+$0"],
    [-0.4, undefined, "$0", "+$0"],
    [-0.004, 2, "$0", "+$0"],
    [-0.5, undefined, "-$1", "-$1"],
    [-56, undefined, "-$56", "-$56"],
    [1234.567, 2, "$1,234.57", "+$1,234.57"],
    [1234.5, 2, "$1,234.5", "+$1,234.5"],
    [undefined, undefined, "—", "—"],
    [NaN, undefined, "—", "—"],
  ])("money of %s (%s digits)", (v, d, plain, signed) => {
    expect(formatDailyMoney(v, d)).toBe(plain);
    expect(formatDailySignedMoney(v, d)).toBe(signed);
  });
});

describe("verdict tone", () => {
  it.each<[string | undefined, string]>([
    ["⚠️ Stops hit often, 正常", "bad"],
    ["✓ Steady, but 注意 the lot size", "good"],
    ["Margin 过高", "bad"],
    ["🎉 Target reached", "good"],
    ["进度落后", "warn"],
    ["Win rate is 45% over 20 trades", "neutral"],
    ["", "neutral"],
    [undefined, "neutral"],
  ])("%s → %s", (verdict, tone) => expect(verdictTone(verdict)).toBe(tone));

  const note = (code: string, tone?: string) => ({ code, params: {}, ...(tone ? { tone } : {}) });
  it.each<[string, string, ReturnType<typeof note>, string]>([
    [
      "the engine's tone over the text's marker",
      "⚠️ 已达成",
      note("daily.target.reached", "good"),
      "good",
    ],
    [
      "the engine's tone of a note beyond the daily pages",
      "进度落后",
      note("oos.warning.x", "bad"),
      "bad",
    ],
    ["the markers for a code without a tone", "⚠️ 新提示", note("oos.warning.x"), "bad"],
    [
      "neutral for a daily code with a tone the page does not know",
      "✓ 好",
      note("daily.x", "loud"),
      "neutral",
    ],
  ])("reads %s", (_, verdict, code, tone) => expect(verdictTone(verdict, code)).toBe(tone));

  it.each(catalogue.filter((e) => e.tone))("colours $code as the catalogue's $tone", (e) =>
    expect(verdictTone("", engineNote(e.code))).toBe(e.tone),
  );
});

describe("small chart geometry", () => {
  it("skips a non-finite value but keeps the places of the others", () => {
    expect(sparklinePoints([1, NaN, 3], 200, 40)).toEqual([
      { x: 0, y: 40 },
      { x: 200, y: 0 },
    ]);
  });
  it.each<[string, unknown[]]>([
    ["one value", [5]],
    ["one finite value", [5, NaN]],
    ["none", []],
  ])("draws nothing from %s", (_, values) => expect(sparklinePoints(values, 200, 40)).toEqual([]));
  it("draws a flat line at the bottom and rounds to one decimal", () => {
    expect(sparklinePoints([2, 2, 2, 2], 100, 40).map((p) => [p.x, p.y])).toEqual([
      [0, 40],
      [33.3, 40],
      [66.7, 40],
      [100, 40],
    ]);
  });

  it("sizes bars by the largest magnitude, at least 1, and colours by sign", () => {
    const rows = barRows([
      { label: "a", value: -50 },
      { label: "b", value: 25, color: "#123456" },
      { label: "c", value: NaN },
    ]);
    expect(rows.map((r) => [r.widthPct, r.color])).toEqual([
      [100, "#ef4444"],
      [50, "#123456"],
      [0, "#10b981"],
    ]);
    expect(barRows([{ label: "x", value: 0.5 }])[0].widthPct).toBe(50);
  });

  it("puts a lone point at the left bottom corner, with no zero line above zero", () => {
    const one = scatterLayout([{ x: 3, y: 7 }], 600, 280)!;
    expect(one.points).toEqual([{ cx: 50, cy: 250, color: "#10b981" }]);
    expect(one.zeroY).toBeNull();
    expect(scatterLayout([], 600, 280)).toBeNull();
  });
  it("maps the plot area inside the margins and draws the zero line when y spans it", () => {
    const l = scatterLayout(
      [
        { x: 0, y: -10 },
        { x: 10, y: 30 },
      ],
      600,
      280,
    )!;
    expect([l.plotWidth, l.plotHeight]).toEqual([540, 240]);
    expect(l.points.map((p) => [p.cx, p.cy, p.color])).toEqual([
      [50, 250, "#ef4444"],
      [590, 10, "#10b981"],
    ]);
    expect(l.zeroY).toBe(190);
  });
});

describe("data state texts and resource key", () => {
  it("keys by page, selection, own inputs and epoch, absent parts as null", () => {
    expect(dailyResourceKey("top-worst-trades", { accountId: "a" }, [10], 3)).toEqual([
      "daily",
      "top-worst-trades",
      "a",
      null,
      null,
      [10],
      3,
    ]);
  });
  it.each<[string, unknown, string, string | undefined]>([
    [
      "unsupported with its reason",
      { available: false, reason: "Too few" },
      "The current data does not support this analysis",
      "Too few",
    ],
    [
      "unsupported without reason",
      { available: false },
      "The current data does not support this analysis",
      "Nothing",
    ],
    ["no data", null, "Nothing", undefined],
  ])("empty view: %s", (_, data, title, description) => {
    expect(dailyEmptyView(data, "Nothing", t)).toEqual(
      description === undefined ? { title } : { title, description },
    );
  });
  it("marks the quality item ok and names the filters only when there is a filter", () => {
    const plain = dailyQualityItem(undefined, t);
    const filtered = dailyQualityItem({ date_from: "2024-01-01" }, t);
    expect(plain.level).toBe("info");
    expect(filtered.level).toBe("ok");
    expect(plain.detail).toContain("analysis scope. Margin");
    expect(filtered.detail).toContain("analysis scope and project filters.");
    expect(dailyQualityItem({}, t).level).toBe("info");
  });
});

describe("kit views", () => {
  it("shows a banner only with text, toned by the verdict alone", async () => {
    const empty = await mount(<DailyVerdictBanner verdict="" advice={null} />);
    expect(empty.container.innerHTML).toBe("");
    const advised = await mount(<DailyVerdictBanner advice="⚠️ Cut size" />);
    expect(advised.container.querySelector("[data-tone]")?.getAttribute("data-tone")).toBe(
      "neutral",
    );
    const forced = await mount(<DailyVerdictBanner verdict="⚠️ Late" tone="good" />);
    expect(forced.container.querySelector("[data-tone]")?.getAttribute("data-tone")).toBe("good");
  });
  it("draws the scatter's axes in the theme's text colour, the money axis through the formatters", async () => {
    const scatter = await mount(
      <DailyScatterPlot
        points={[
          { x: 0.01, y: -120 },
          { x: 0.5, y: 40 },
          { x: 2, y: 310 },
        ]}
        yKind="money"
      />,
    );
    const svg = scatter.container.querySelector<SVGElement>('[data-testid="daily-scatter"]')!;
    expect(svg.getAttribute("class")).toContain("text-text-muted");
    expect(svg.innerHTML).not.toMatch(/255,\s*255,\s*255/);
    const texts = Array.from(svg.querySelectorAll("text"));
    expect(texts.every((t) => t.getAttribute("fill") === "currentColor")).toBe(true);
    expect(Array.from(svg.querySelectorAll("[data-tick-y]"), (t) => t.textContent)).toEqual([
      "-$100",
      "$0",
      "$100",
      "$200",
      "$300",
    ]);
    expect(texts.slice(-2).map((t) => t.textContent)).toEqual(["0.01", "2.00"]);
  });
  it("says when a sparkline or scatter has too little to draw", async () => {
    const spark = await mount(<DailySparkline values={[5]} />);
    expect(spark.container.textContent).toBe("Not enough data");
    const scatter = await mount(<DailyScatterPlot points={[]} />);
    expect(scatter.container.textContent).toBe("No scatter data to plot");
    const drawn = await mount(<DailySparkline values={[1, 2, 3]} width={100} />);
    expect(drawn.container.querySelector("polyline")?.getAttribute("points")).toBe(
      "0,40 50,20 100,0",
    );
  });
});

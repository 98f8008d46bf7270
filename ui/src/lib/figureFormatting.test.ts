// Figures are written by the shared formatters only, so negative zero, decimals on counts and
// locale grouping are settled in one place. This scan keeps pages from going back to printing
// numbers by hand; the few number-to-text calls that are no figure a reader sees are listed.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { describe, expect, it } from "vitest";

const root = join(__dirname, "..");
const FORMATTERS = "lib/format.ts";

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) return sources(p);
    return /\.(ts|tsx)$/.test(name) && !/\.(test|testing)\./.test(name) ? [p] : [];
  });
}

const HAND_FORMAT =
  /\.toFixed\(|\.toLocaleString\(|\.toLocaleDateString\(|\.toLocaleTimeString\(|new Intl\.NumberFormat\(/;

// Uses that print no figure: drawing coordinates, colour alphas, an input's starting text, and
// an amount in a given currency's own style.
const ALLOWED: readonly { file: string; line: RegExp; why: string }[] = [
  { file: "components/share-poster/posterModel.ts", line: /L\$\{|"M" : "L"/, why: "SVG path" },
  { file: "pages/performance/performanceFigures.ts", line: /"M" : "L"/, why: "SVG path" },
  { file: "pages/stress-test/stressTestModel.ts", line: /\$\{x\.toFixed/, why: "SVG points" },
  { file: "pages/optimization/optimizationModel.ts", line: /rgba\(/, why: "colour alpha" },
  { file: "components/professional/ProfessionalCharts.tsx", line: /rgba\(/, why: "colour alpha" },
  { file: "pages/magic/magicModel.ts", line: /const alpha = /, why: "colour alpha" },
  { file: "pages/compare/compareModel.ts", line: /const a = \(0\.1/, why: "colour alpha" },
  { file: "pages/calendar/calendarModel.ts", line: /Number\(alpha\.toFixed/, why: "colour alpha" },
  { file: "pages/robustness/RobustnessPage.tsx", line: /ROBUSTNESS_DEFAULTS/, why: "input text" },
  {
    file: "components/professional/professionalFormat.ts",
    line: /new Intl\.NumberFormat\(undefined, \{$/,
    why: "amount in a given currency's style",
  },
];

const hits = sources(root)
  .map((p) => relative(root, p).replace(/\\/g, "/"))
  .filter((file) => file !== FORMATTERS)
  .flatMap((file) =>
    readFileSync(join(root, file), "utf8")
      .split("\n")
      .map((text, i) => ({ file, at: i + 1, text }))
      .filter((l) => HAND_FORMAT.test(l.text) && !/^\s*(\/\/|\*)/.test(l.text)),
  );

const allowedBy = (h: { file: string; text: string }) =>
  ALLOWED.find((a) => a.file === h.file && a.line.test(h.text));

describe("figures go through the shared formatters", () => {
  it("finds no number printed by hand outside the formatter module", () => {
    const stray = hits
      .filter((h) => !allowedBy(h))
      .map((h) => `${h.file}:${h.at}: ${h.text.trim()}`);
    expect(stray).toEqual([]);
  });

  it("keeps no allowance that nothing uses any more", () => {
    const unused = ALLOWED.filter((a) => !hits.some((h) => allowedBy(h) === a));
    expect(unused.map((a) => a.file)).toEqual([]);
  });

  it("sees the calls it forbids", () => {
    for (const text of [
      "x.toFixed(2)",
      "n.toLocaleString()",
      "d.toLocaleDateString(locale)",
      "d.toLocaleTimeString()",
      "new Intl.NumberFormat(locale)",
    ])
      expect(HAND_FORMAT.test(text)).toBe(true);
    expect(HAND_FORMAT.test("formatFixed(x, 2)")).toBe(false);
    expect(hits.length).toBeGreaterThan(0);
  });
});

import { describe, expect, it } from "vitest";
import {
  basisFigures,
  confidencePercent,
  date10,
  duplicateRisk,
  importedAtText,
  isCsvPath,
  pct,
  qualityLevelKey,
  qualityScore,
  repairFields,
  repairVerdictKey,
  resultParts,
  sampleCell,
  severityClass,
  whole,
} from "./importModel";
import { REQUIRED_FIELDS_FALLBACK } from "./importLabels";

type Rec = Record<string, unknown>;

describe("import page figures", () => {
  it.each<[string, (v: unknown) => unknown, unknown, unknown]>([
    ["date10", date10, "2024-03-05T10:20:30Z", "2024-03-05"],
    ["date10", date10, 20240305, ""],
    ["pct", pct, 0.125, "13%"],
    ["pct", pct, Number.NaN, "—"],
    ["pct", pct, "0.5", "—"],
    ["whole", whole, 41.6, "42"],
    ["whole", whole, null, "—"],
    ["confidencePercent", confidencePercent, 0.934, 93],
    ["confidencePercent", confidencePercent, undefined, 0],
    ["importedAtText", importedAtText, "2024-03-05T10:20:30.123Z", "2024-03-05T10:20:30"],
    ["importedAtText", importedAtText, 17, "17"],
    ["importedAtText", importedAtText, null, ""],
    ["isCsvPath", isCsvPath, "/tmp/Trades.CSV", true],
    ["isCsvPath", isCsvPath, "/tmp/report.htm", false],
    ["isCsvPath", isCsvPath, null, false],
    ["qualityLevelKey", qualityLevelKey, "good", "import.dq_good"],
    ["qualityLevelKey", qualityLevelKey, "weak", "import.dq_weak"],
    ["qualityLevelKey", qualityLevelKey, "other", "import.dq_review"],
    ["severityClass", severityClass, "danger", "text-danger"],
    ["severityClass", severityClass, "warn", "text-warning"],
    ["severityClass", severityClass, undefined, "text-text-secondary"],
    ["repairVerdictKey", repairVerdictKey, 1, "import.repair_all_found"],
    ["repairVerdictKey", repairVerdictKey, 0.83, "import.repair_pick_columns"],
    ["repairVerdictKey", repairVerdictKey, undefined, "import.repair_pick_columns"],
  ])("%s(%j)", (_, f, input, out) => expect(f(input)).toEqual(out));

  it.each<[Rec, number]>([
    [{ score: 87.6 }, 88],
    [{ score: "71" }, 71],
    [{ score: "n/a" }, 0],
    [{}, 0],
  ])("quality score of %j", (q, score) => expect(qualityScore(q)).toBe(score));
});

describe("CSV repair preview", () => {
  it.each<[string, Rec | null, ReturnType<typeof repairFields>]>([
    [
      "the engine's lists",
      { required_fields: ["symbol"], optional_fields: ["magic"], headers: ["Sym", "M"] },
      { required: ["symbol"], optional: ["magic"], headers: ["Sym", "M"] },
    ],
    [
      "the fallback where a list is missing",
      { headers: "Sym" },
      { required: REQUIRED_FIELDS_FALLBACK, optional: [], headers: [] },
    ],
    ["no preview", null, { required: REQUIRED_FIELDS_FALLBACK, optional: [], headers: [] }],
  ])("takes %s", (_, preview, fields) => expect(repairFields(preview)).toEqual(fields));

  it.each<[unknown, string, number, string]>([
    [["EURUSD", 1.5], "Lots", 1, "1.5"],
    [["EURUSD"], "Lots", 1, ""],
    [{ Sym: "XAUUSD" }, "Sym", 0, "XAUUSD"],
    [null, "Sym", 0, ""],
  ])("sample cell of %j under %s", (row, header, column, text) =>
    expect(sampleCell(row, header, column)).toBe(text),
  );
});

describe("import result", () => {
  it.each<[string, Rec, Rec]>([
    [
      "quality beside the summary, figures under stats",
      { quality: { score: 90, stats: { trade_count: 4 } } },
      { quality: { score: 90, stats: { trade_count: 4 } }, qualityStats: { trade_count: 4 } },
    ],
    [
      "quality inside the summary, figures on the record itself",
      { result_summary: { quality: { score: 50, trade_count: 7 } } },
      { quality: { score: 50, trade_count: 7 }, qualityStats: { score: 50, trade_count: 7 } },
    ],
    ["no quality at all", {}, { quality: undefined, qualityStats: {} }],
  ])("reads %s", (_, result, expected) => expect(resultParts(result)).toMatchObject(expected));

  it.each<[Rec, ReturnType<typeof basisFigures>]>([
    [
      { confidence: "high", currency: " eur ", initialBalance: 5000, leverage: 99.6, notes: ["n"] },
      { high: true, currency: "EUR", initialBalance: 5000, leverage: 100, note: "n" },
    ],
    [
      { currency: "  ", initialBalance: 0, leverage: "x", notes: [] },
      { high: false, currency: "USD", initialBalance: null, leverage: null, note: null },
    ],
  ])("basis %j", (basis, figures) => expect(basisFigures(basis)).toEqual(figures));

  it.each<[Rec, ReturnType<typeof duplicateRisk>]>([
    [{ has_risk: false, matching_import_ids: ["a"] }, null],
    [{}, null],
    [
      { has_risk: true, internal: { duplicate_trade_count: 2 }, matching_import_ids: [] },
      { internal: 2, cross: 0, batches: 0, matching: null },
    ],
    [
      {
        has_risk: true,
        cross_import: { duplicate_trade_count: 5 },
        matching_import_ids: ["a", "b", "c", "d"],
      },
      { internal: 0, cross: 5, batches: 4, matching: "a、b、c…" },
    ],
    [
      { has_risk: true, matching_import_ids: ["a", "b"] },
      { internal: 0, cross: 0, batches: 2, matching: "a、b" },
    ],
    [
      // As the engine sends it: the batches beside the count of trades they share.
      {
        has_risk: true,
        internal: { duplicate_trade_count: 0 },
        cross_import: { duplicate_trade_count: 7, matching_import_ids: ["imp-1", "imp-2"] },
      },
      { internal: 0, cross: 7, batches: 2, matching: "imp-1、imp-2" },
    ],
  ])("duplicate risk of %j", (dup, risk) => expect(duplicateRisk(dup)).toEqual(risk));
});

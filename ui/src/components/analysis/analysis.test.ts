import { describe, expect, it } from "vitest";
import { keptWarnings } from "./AnalysisNotice";
import { dataUrlToBytes } from "./dataUrl";
import { kpiTone } from "./KpiCard";
import { basisFromFields, isQualityIssue, qualityTag, summarizeQuality } from "./qualityItems";
import type { AnalysisBasisView, AnalysisScopeView, QualityItem } from "./types";
import { analysisResourceKey } from "./useAnalysisResource";

const t = (key: string, params?: Record<string, unknown>) =>
  params ? `${key}${JSON.stringify(params)}` : key;

const accountScope: AnalysisScopeView = {
  hasScope: true,
  isProject: false,
  label: "Demo",
  accountCount: 1,
  accountId: "a1",
};
const noScope: AnalysisScopeView = {
  hasScope: false,
  isProject: false,
  label: "",
  accountCount: 0,
};
const basis = (over: Partial<AnalysisBasisView> = {}): AnalysisBasisView => ({
  scopeKey: "account:a1",
  initialBalance: 10000,
  currency: "USD",
  leverage: 100,
  riskPct: 2,
  isEstimatedBalance: false,
  balanceLabel: "$10,000",
  note: "",
  setBasis: () => {},
  resetBasis: () => {},
  ...over,
});
const item = (label: string, level: QualityItem["level"], detail = "估算"): QualityItem => ({
  label,
  level,
  detail,
});

describe("quality bar", () => {
  it("flags a missing scope even without page items", () => {
    const s = summarizeQuality(noScope, basis(), [], t);
    expect(s.items.map((i) => i.level)).toEqual(["missing", "ok", "info"]);
    expect(s.items[0].detail).toBe("components.quality_bar.scope_none");
    expect(qualityTag(s, t)).toEqual({
      tone: "danger",
      text: 'components.quality_bar.tag_missing{"n":1}',
    });
  });

  it("stays hidden when an estimate only restates the estimated basis", () => {
    const b = basis({ isEstimatedBalance: true, note: "note" });
    const s = summarizeQuality(accountScope, b, [item("资金基准", "estimated")], t);
    expect(s.items[1]).toEqual({
      label: "components.quality_bar.basis_label",
      level: "estimated",
      detail: "note",
    });
    expect(qualityTag(s, t)).toBeNull();
    const own = summarizeQuality(accountScope, b, [item("样本", "estimated")], t);
    expect(qualityTag(own, t)).toEqual({
      tone: "warn",
      text: "components.quality_bar.tag_issue_single",
    });
  });

  it.each([
    [item("资金基准", "estimated"), false, true],
    [item("收益率", "estimated", "成本 估算"), true, true],
    [item("收益率", "estimated"), true, false],
    [item("x", "missing"), true, true],
    [item("x", "ok"), false, false],
    [item("x", "info"), true, false],
  ])("%j with estimated basis %j is an issue: %j", (it_, estimated, want) =>
    expect(isQualityIssue(it_, { isEstimatedBalance: estimated })).toBe(want),
  );

  it("counts several issues and writes the scope details", () => {
    const s = summarizeQuality(
      accountScope,
      basis(),
      [item("a", "estimated"), item("b", "estimated")],
      t,
    );
    expect(qualityTag(s, t)?.text).toBe('components.quality_bar.tag_issues{"n":2}');
    expect(s.items[0].detail).toBe("Demo");
    expect(s.items[1].detail).toBe(
      'components.quality_bar.basis_detail{"label":"$10,000","leverage":100}',
    );
    const project = { ...accountScope, isProject: true, label: "P", accountCount: 2 };
    expect(summarizeQuality(project, basis(), [], t).items[0].detail).toBe(
      'components.quality_bar.scope_with_accounts{"label":"P","n":2}',
    );
    const empty = { ...project, accountCount: 0, hasScope: false };
    expect(summarizeQuality(empty, basis(), [], t).items[0].detail).toBe(
      'components.quality_bar.scope_project_no_account{"label":"P"}',
    );
  });

  it("applies typed fields, keeping the current value for empty or invalid ones", () => {
    const b = basis({ initialBalance: 5000, currency: "GBP", leverage: 50, riskPct: 1 });
    expect(
      basisFromFields({ initialBalance: "", currency: " eur ", leverage: "0", riskPct: "abc" }, b),
    ).toEqual({
      initialBalance: 5000,
      currency: "EUR",
      leverage: 50,
      riskPct: 1,
      source: "manual",
    });
    expect(
      basisFromFields(
        { initialBalance: "25000", currency: "", leverage: "200", riskPct: "0.5" },
        b,
      ),
    ).toEqual({
      initialBalance: 25000,
      currency: "GBP",
      leverage: 200,
      riskPct: 0.5,
      source: "manual",
    });
  });
});

describe("data URL to bytes", () => {
  it("decodes plain and base64 bodies", () => {
    const plain = dataUrlToBytes("data:,hello");
    expect(plain.type).toBe("image/png");
    expect(Array.from(plain.bytes)).toEqual([104, 101, 108, 108, 111]);
    const b64 = dataUrlToBytes("data:IMAGE/JPEG;base64,AAEC/w==");
    expect(b64.type).toBe("image/jpeg");
    expect(Array.from(b64.bytes)).toEqual([0, 1, 2, 255]);
    expect(Array.from(dataUrlToBytes("data:text/plain,%E2%82%AC").bytes)).toEqual([
      0xe2, 0x82, 0xac,
    ]);
  });

  it.each(["", "hello", "data:image/png;base64", "data:;base64,@@@", "data:,%E2%8"])(
    "rejects %j",
    (bad) => expect(() => dataUrlToBytes(bad)).toThrow("图片生成结果格式不正确"),
  );
});

describe("small rules", () => {
  it("drops empty warnings", () => {
    expect(keptWarnings(["", null, "  "])).toEqual([]);
    expect(keptWarnings(["a", 3, "b"])).toEqual(["a", "b"]);
    expect(keptWarnings(undefined)).toEqual([]);
  });

  it.each([
    ["bad", "positive", "bad"],
    [undefined, "positive", "good"],
    [undefined, "negative", "bad"],
    [undefined, "warning", "warn"],
    [undefined, "default", "neutral"],
    [undefined, undefined, "neutral"],
  ] as const)("tone %j variant %j gives %j", (tone, variant, want) =>
    expect(kpiTone(tone, variant)).toBe(want),
  );

  it("keys a resource by page, selection, epoch and parameters", () => {
    expect(analysisResourceKey("perf", accountScope, 7, ["x", 2])).toEqual([
      "perf",
      "a1",
      null,
      null,
      7,
      "x",
      2,
    ]);
    const project = { ...accountScope, accountId: undefined, projectId: "p1", filter: { a: 1 } };
    expect(analysisResourceKey("perf", project, 0)).toEqual(["perf", null, "p1", { a: 1 }, 0]);
  });
});

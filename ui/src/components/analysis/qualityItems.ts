// What the quality bar lists and whether it has anything to say.
import type { AnalysisBasisView, AnalysisScopeView, QualityItem, Translate } from "./types";

const BASIS_WORDS = ["口径", "资金基准", "初始资金", "当前分析范围", "收益率", "回撤率"];
const OWN_ESTIMATE_WORDS = [
  "样本",
  "覆盖",
  "缺少",
  "MFE",
  "MAE",
  "滑点",
  "点值",
  "手续费",
  "隔夜费",
  "置信",
  "预测",
  "真实行情",
  "成本",
  "风险单位",
  "重抽样",
];

export function fixedQualityItems(
  scope: AnalysisScopeView,
  basis: AnalysisBasisView,
  t: Translate,
): QualityItem[] {
  let scopeDetail: string;
  if (scope.isProject) {
    scopeDetail =
      scope.accountCount > 0
        ? t("components.quality_bar.scope_with_accounts", {
            label: scope.label,
            n: scope.accountCount,
          })
        : t("components.quality_bar.scope_project_no_account", { label: scope.label });
  } else {
    scopeDetail = scope.hasScope ? scope.label : t("components.quality_bar.scope_none");
  }
  return [
    {
      label: t("components.quality_bar.scope_label"),
      level: scope.hasScope ? "ok" : "missing",
      detail: scopeDetail,
    },
    {
      label: t("components.quality_bar.basis_label"),
      level: basis.isEstimatedBalance ? "estimated" : "ok",
      detail:
        basis.note ||
        t("components.quality_bar.basis_detail", {
          label: basis.balanceLabel,
          leverage: basis.leverage,
        }),
    },
    {
      label: t("components.quality_bar.floating_label"),
      level: "info",
      detail: t("components.quality_bar.floating_detail"),
    },
  ];
}

/** An estimate that only restates the estimated capital basis is not counted a second time. */
export function isQualityIssue(
  item: QualityItem,
  basis: Pick<AnalysisBasisView, "isEstimatedBalance">,
): boolean {
  if (item.level === "missing") return true;
  if (item.level !== "estimated") return false;
  if (!basis.isEstimatedBalance) return true;
  const text = `${item.label ?? ""} ${item.detail ?? ""}`;
  const restatesBasis = BASIS_WORDS.some((w) => text.includes(w));
  const ownEstimate = OWN_ESTIMATE_WORDS.some((w) => text.includes(w));
  return !(restatesBasis && !ownEstimate);
}

export interface QualitySummary {
  items: QualityItem[];
  missing: number;
  issues: number;
}

export function summarizeQuality(
  scope: AnalysisScopeView,
  basis: AnalysisBasisView,
  pageItems: readonly QualityItem[],
  t: Translate,
): QualitySummary {
  const items = [...fixedQualityItems(scope, basis, t), ...pageItems];
  return {
    items,
    missing: items.filter((i) => i.level === "missing").length,
    issues: pageItems.filter((i) => isQualityIssue(i, basis)).length,
  };
}

export interface QualityTag {
  tone: "danger" | "warn";
  text: string;
}

export function qualityTag(summary: QualitySummary, t: Translate): QualityTag | null {
  if (summary.missing > 0) {
    return {
      tone: "danger",
      text: t("components.quality_bar.tag_missing", { n: summary.missing }),
    };
  }
  if (summary.issues === 0) return null;
  return {
    tone: "warn",
    text:
      summary.issues > 1
        ? t("components.quality_bar.tag_issues", { n: summary.issues })
        : t("components.quality_bar.tag_issue_single"),
  };
}

export interface BasisFields {
  initialBalance: string;
  currency: string;
  leverage: string;
  riskPct: string;
}

export const basisFields = (basis: AnalysisBasisView): BasisFields => ({
  initialBalance: String(basis.initialBalance ?? ""),
  currency: basis.currency ?? "",
  leverage: String(basis.leverage ?? ""),
  riskPct: String(basis.riskPct ?? ""),
});

// Empty, zero, negative or unreadable input keeps the current value: a capital basis is positive.
const positiveOr = (input: string, current: number): number => {
  const n = Number(input.trim());
  return input.trim() !== "" && Number.isFinite(n) && n > 0 ? n : current;
};

/** The values "apply" hands to the basis. */
export function basisFromFields(fields: BasisFields, basis: AnalysisBasisView) {
  const currency = fields.currency.trim().toUpperCase();
  return {
    initialBalance: positiveOr(fields.initialBalance, basis.initialBalance),
    currency: currency || basis.currency,
    leverage: positiveOr(fields.leverage, basis.leverage),
    riskPct: positiveOr(fields.riskPct, basis.riskPct),
    source: "manual" as const,
  };
}

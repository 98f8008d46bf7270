// The trading style page: the trader's holding-time style as the engine names it, how
// consistently it is kept, holding and frequency figures and the holding-duration distribution.
import { Anchor, Clock, Shuffle, Sun, Wind, Zap, type LucideIcon } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { AnalysisPageFrame, useAnalysisResource } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import { IconPanel, KpiRow } from "../../components/retail/RetailParts";
import { objOf, textOf, TONE_TEXT, type Obj } from "../retailView";
import {
  bucketRows,
  consistencyView,
  isInsufficient,
  qualityItems,
  styleEntry,
  styleName,
  styleKpis,
  type StyleColour,
  type StyleIcon,
} from "./tradingStyleModel";

const HEIGHTS = { noScope: 400, loading: 400, empty: 400 };

const ICONS: Record<StyleIcon, LucideIcon> = {
  lightning: Zap,
  sun: Sun,
  wind: Wind,
  anchor: Anchor,
  shuffle: Shuffle,
};

const COLOURS: Record<StyleColour, string> = {
  violet: "bg-violet-500/15 text-violet-500",
  amber: "bg-amber-500/15 text-amber-600",
  success: "bg-success/15 text-success",
  blue: "bg-blue-500/15 text-blue-500",
  danger: "bg-danger/15 text-danger",
};

function StylePanel({ result }: { result: Obj }) {
  const entry = styleEntry(result.style);
  const Icon = ICONS[entry.icon];
  const c = consistencyView(result.consistency_score, t);
  return (
    <section
      className="kv-card flex flex-wrap items-center justify-between gap-4 p-5"
      data-testid="style-panel"
      data-style-icon={entry.icon}
    >
      <div className="flex min-w-0 items-center gap-4">
        <div className={cx("rounded-xl p-4", COLOURS[entry.colour])}>
          <Icon className="h-8 w-8" />
        </div>
        <div className="min-w-0">
          <div className="text-xs text-text-muted">{t("trading_style.style_label")}</div>
          <div className="text-2xl font-bold" data-testid="style-label">
            {styleName(result.style, result.style_label)}
          </div>
          <p className="max-w-xl text-xs text-text-muted" data-testid="style-desc">
            {t(entry.descKey)}
          </p>
        </div>
      </div>
      <div className="text-right">
        <div className="text-xs text-text-muted">{t("trading_style.consistency")}</div>
        <div
          className={cx("font-mono text-3xl font-bold", TONE_TEXT[c.tone])}
          data-testid="style-consistency"
          data-tone={c.tone}
        >
          {c.value}
        </div>
        <div className="text-xs text-text-muted" data-testid="style-verdict">
          {c.verdict}
        </div>
      </div>
    </section>
  );
}

function Distribution({ result }: { result: Obj }) {
  const rows = bucketRows(result, t);
  if (!rows) return null;
  return (
    <IconPanel
      icon={Clock}
      iconClass="text-accent"
      title={t("trading_style.dist_title")}
      testId="style-distribution"
      className="space-y-2"
    >
      {rows.map((row, i) => (
        <div key={i} className="flex items-center gap-3 text-xs" data-bucket={i}>
          <span className="w-24 shrink-0 font-mono">{row.label}</span>
          <div className="h-3 flex-1 rounded bg-bg-elevated">
            <div className="h-3 rounded bg-accent" style={{ width: `${row.width}%` }} />
          </div>
          <span className="w-36 shrink-0 text-right text-text-muted">{row.text}</span>
        </div>
      ))}
    </IconPanel>
  );
}

export function TradingStylePage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const resource = useAnalysisResource<Obj>("retail-style", async (s) =>
    objOf(await commandApi.getTradingStyle(s.accountId, s.projectId, s.filter)),
  );
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={resource}
      noScope={{ title: t("trading_style.empty_no_scope") }}
      loadingText={t("trading_style.loading")}
      errorTitle={t("trading_style.fail_title")}
      isEmpty={isInsufficient}
      emptyTitle={t("trading_style.insufficient")}
      emptyDescription={t("trading_style.insufficient_hint")}
      heights={HEIGHTS}
      quality={{ basis: qualityBasis(basis), items: (r) => qualityItems(r, t) }}
      testId="trading-style-page"
    >
      {(result) => (
        <>
          <StylePanel result={result} />
          <KpiRow kpis={styleKpis(result, t)} testId="style-kpis" />
          <Distribution result={result} />
        </>
      )}
    </AnalysisPageFrame>
  );
}

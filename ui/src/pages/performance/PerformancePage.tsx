// The performance page: the selection's core figures, its equity and monthly returns, and the
// poster a trader may share.
import { lazy, Suspense, useEffect, useState } from "react";
import { AnalysisPageFrame, Button } from "../../components/analysis";
import { t } from "../../i18n";
import { keyFigures, monthlySymbol } from "./performanceFigures";
import { statGroups } from "./performanceModel";
import { usePerformanceData, useCurveChoice } from "./usePerformanceData";
import { HeroPanel } from "./HeroPanel";
import { KeyFigureGrid } from "./KeyFigureGrid";
import { GroupsPanel, Panel, StatTable } from "./StatTables";
import { EquitySection } from "./EquitySection";
import { MonthlyTable } from "./MonthlyTable";

const PerformancePoster = lazy(() =>
  import("./PerformancePoster").then((m) => ({ default: m.PerformancePoster })),
);

type Rec = Record<string, unknown>;

function Skeleton() {
  return (
    <div className="space-y-3" aria-busy="true">
      <div className="skeleton h-28 w-full" />
      <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
        {Array.from({ length: 10 }, (_, i) => (
          <div key={i} className="skeleton h-20" />
        ))}
      </div>
    </div>
  );
}

export function PerformancePage() {
  const { scope, resource, value, metrics } = usePerformanceData();
  const { mode, setMode, options, curve, summary } = useCurveChoice(metrics, value?.distribution);
  const [shareOpen, setShareOpen] = useState(false);
  useEffect(() => {
    if (!metrics) setShareOpen(false);
  }, [metrics]);

  const ready = value && metrics && Object.keys(metrics).length > 0 ? { value, metrics } : null;
  return (
    <AnalysisPageFrame
      scope={scope}
      resource={{ ...resource, data: ready }}
      noScope={{ description: t("performance.no_account") }}
      heights={{ noScope: 420 }}
      loadingView={<Skeleton />}
      errorTitle={t("performance.load_failed")}
      refresh
      testId="performance-page"
    >
      {({ value, metrics }) => {
        const figures = keyFigures(metrics, summary);
        const sessions = value.sessions;
        const matrix = ((value.monthly?.matrix as Rec[]) ?? []) as Rec[];
        return (
          <>
            <div className="flex flex-wrap items-center gap-3 rounded-xl border border-border-subtle bg-bg-surface p-4 text-xs">
              <span className="text-[13px] font-semibold">{t("performance.detail_report")}</span>
              <span>
                {t("performance.obj_prefix")}
                {scope.isProject ? t("performance.portfolio") : scope.label}
              </span>
              <span>
                {t("performance.data_range_prefix")}
                {summary.dateRange}
              </span>
              <span>
                {t("performance.template_prefix")}
                {t("performance.template_name")}
              </span>
              <span className="flex-1" />
              <Button size="sm" variant="outline" onClick={() => setShareOpen(true)}>
                {t("performance.share_long")}
              </Button>
            </div>
            <div className="grid gap-4 lg:grid-cols-[1fr_2fr]">
              <HeroPanel metrics={metrics} summary={summary} />
              <KeyFigureGrid figures={figures} />
            </div>
            <Panel titleKey="performance.panel_strategy" subKey="performance.panel_strategy_sub">
              <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
                {statGroups(metrics, summary, value.distribution).map((g) => (
                  <StatTable key={g.title} title={g.title} rows={g.rows} />
                ))}
              </div>
            </Panel>
            <GroupsPanel sessions={sessions} />
            {curve && curve.points.length > 0 && (
              <EquitySection curve={curve} mode={mode} options={options} onMode={setMode} />
            )}
            <Panel
              titleKey="performance.panel_monthly"
              titleParams={{ symbol: monthlySymbol() }}
              subKey="performance.panel_monthly_sub"
            >
              <MonthlyTable matrix={matrix} />
            </Panel>
            {shareOpen && (
              <Suspense fallback={null}>
                <PerformancePoster
                  onClose={() => setShareOpen(false)}
                  metrics={metrics}
                  summary={summary}
                  figures={figures}
                  curve={curve}
                  label={scope.label}
                  isProject={scope.isProject}
                  matrix={matrix}
                  sessions={sessions}
                />
              </Suspense>
            )}
          </>
        );
      }}
    </AnalysisPageFrame>
  );
}

// Statistical evidence for the current selection: is the mean trade result distinguishable from
// zero, does the trailing history drift from the leading one, and do wins and losses cluster.
import { useState, type ReactNode } from "react";
import { Activity, Binary, Shuffle, Sigma } from "lucide-react";
import { AnalysisPageFrame, useAnalysisResource } from "../../components/analysis";
import { commandApi } from "../../api/commandApi";
import type { Rec } from "../../api/decode/shape";
import { useMutationEpoch } from "../../api/client";
import { t } from "../../i18n";
import { useAnalysisScope } from "../../stores/analysisScope";
import { usePageWiring } from "../analysisPage";
import { pageResourceKey } from "../resourceKey";
import {
  DataQualityStrip,
  MethodNotes,
  ProfessionalControlPanel,
  ProfessionalKpiGrid,
  ProfessionalSection,
  ProfessionalSwitch,
  StatusBadge,
  ValueRows,
} from "../../components/professional/ProfessionalParts";
import { professionalFrame } from "../../components/professional/professionalFrame";
import {
  adaptiveNotice,
  EVIDENCE_MEASURES,
  evidenceKpis,
  evidenceParams,
  meanSection,
  oosSection,
  runsSection,
  transitionView,
  type EvidenceMeasure,
  type EvidenceSection,
} from "./statisticalEvidenceModel";

const k = "statistical_evidence.";

const KPI_ICONS = {
  mean: <Sigma className="h-4 w-4" />,
  ci: <Activity className="h-4 w-4" />,
  p_value: <Binary className="h-4 w-4" />,
  bootstrap: <Shuffle className="h-4 w-4" />,
} as Record<string, ReactNode>;

function RowSection({
  id,
  title,
  subtitle,
  section,
}: {
  id: string;
  title: string;
  subtitle: string;
  section: EvidenceSection;
}) {
  return (
    <ProfessionalSection
      testId={`evidence-${id}`}
      title={title}
      subtitle={subtitle}
      aside={<StatusBadge state={section.badge.state}>{section.badge.text}</StatusBadge>}
    >
      <ValueRows rows={section.rows} />
    </ProfessionalSection>
  );
}

function Transitions({ result }: { result: Rec }) {
  const view = transitionView(result, t);
  return (
    <ProfessionalSection
      testId="evidence-transitions"
      title={t(`${k}transition_title`)}
      subtitle={t(`${k}transition_desc`)}
      aside={<StatusBadge state={view.badge.state}>{view.badge.text}</StatusBadge>}
    >
      <div className="grid grid-cols-2 gap-2">
        {view.tiles.map((tile) => (
          <div
            key={tile.code}
            className="rounded border border-border-subtle p-2 text-center"
            data-tile={tile.code}
          >
            <div className="font-mono text-lg font-semibold">{tile.count}</div>
            <div className="text-[11px] text-text-muted">{tile.code}</div>
          </div>
        ))}
      </div>
      {view.rates.map((rate) => (
        <div key={rate.id} className="space-y-1 text-xs" data-rate={rate.id}>
          <div className="flex justify-between">
            <span className="text-text-muted">{rate.label}</span>
            <span className="font-mono">{rate.share}</span>
          </div>
          <div className="h-2 rounded bg-bg-elevated">
            <div className="h-2 rounded bg-indigo-500" style={{ width: `${rate.barPct}%` }} />
          </div>
          <div className="text-right text-[11px] text-text-muted">{rate.wilson}</div>
        </div>
      ))}
      <ValueRows rows={[{ id: "effect", label: t(`${k}transition_effect`), value: view.effect }]} />
    </ProfessionalSection>
  );
}

function EvidenceBody({ result }: { result: Rec }) {
  const notice = adaptiveNotice(result, t);
  return (
    <div className="space-y-4" data-testid="evidence-body">
      <DataQualityStrip quality={result.data_quality} />
      {notice ? (
        <div
          className="flex items-start gap-2 rounded border border-indigo-500/30 bg-indigo-500/5 p-3 text-xs"
          data-testid="evidence-adaptive"
        >
          <Activity className="h-4 w-4 shrink-0 text-indigo-500" />
          <span>{notice}</span>
        </div>
      ) : null}
      <ProfessionalKpiGrid
        testId="evidence-kpis"
        kpis={evidenceKpis(result, t)}
        icons={KPI_ICONS}
        small={["ci"]}
      />
      <div className="grid gap-4 xl:grid-cols-2">
        <RowSection
          id="mean"
          title={t(`${k}mean_title`)}
          subtitle={t(`${k}mean_desc`)}
          section={meanSection(result, t)}
        />
        <RowSection
          id="oos"
          title={t(`${k}oos_title`)}
          subtitle={t(`${k}oos_desc`)}
          section={oosSection(result, t)}
        />
      </div>
      <div className="grid gap-4 xl:grid-cols-[1fr_1.2fr]">
        <RowSection
          id="runs"
          title={t(`${k}runs_title`)}
          subtitle={t(`${k}runs_desc`)}
          section={runsSection(result, t)}
        />
        <Transitions result={result} />
      </div>
      <MethodNotes result={result} />
    </div>
  );
}

export function StatisticalEvidencePage() {
  const scope = useAnalysisScope();
  const wiring = usePageWiring();
  const epoch = useMutationEpoch();
  const [measure, setMeasure] = useState<EvidenceMeasure>("profit_net");
  const resource = useAnalysisResource<Rec>(
    "professional-statistical-evidence",
    async (at) =>
      (await commandApi.professionalStatisticalEvidence(evidenceParams(at, measure))) as Rec,
    {
      cacheKey: pageResourceKey("professional-statistical-evidence", scope, [measure], epoch),
      deps: [measure],
    },
  );
  return (
    <div className="space-y-4" data-testid="statistical-evidence-page">
      <ProfessionalControlPanel title={t(`${k}control_title`)} description={t(`${k}control_desc`)}>
        <label className="flex min-w-[130px] flex-col gap-1">
          <span className="text-xs text-text-muted">{t(`${k}measure`)}</span>
          <ProfessionalSwitch
            value={measure}
            ariaLabel={t(`${k}measure`)}
            onChange={setMeasure}
            options={EVIDENCE_MEASURES.map((m) => ({
              value: m,
              label: t(m === "profit_net" ? `${k}measure_profit` : `${k}measure_r`),
            }))}
          />
        </label>
      </ProfessionalControlPanel>
      <AnalysisPageFrame {...professionalFrame<Rec>(k)(wiring, resource)}>
        {(result) => <EvidenceBody result={result} />}
      </AnalysisPageFrame>
    </div>
  );
}

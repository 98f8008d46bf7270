// The parameter lab: one sizing or equity-control parameter (or two of one family) over a grid,
// each point replayed on the full history and on the trailing segment alone, with the shape of
// the objective surface and the near-best region.
import { useState, type ReactNode } from "react";
import { ChartLine, Grid3x3, Microscope, Target } from "lucide-react";
import { KpiCard, useAnalysisResource } from "../../components/analysis";
import { commandApi } from "../../api/commandApi";
import type { Rec } from "../../api/decode/shape";
import { useMutationEpoch } from "../../api/client";
import { t } from "../../i18n";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { pageResourceKey } from "../resourceKey";
import {
  DataQualityStrip,
  MethodNotes,
  ProfessionalSection,
  ProfessionalSelect,
  ProfessionalSwitch,
  StatusBadge,
} from "../risk-budget/ProfessionalParts";
import { ProfessionalDataState } from "../risk-budget/ProfessionalDataState";
import { ProfessionalHeatTable, ProfessionalLineChart } from "../risk-budget/ProfessionalCharts";
import {
  choosePrimary,
  classBadge,
  curveData,
  dimensionOf,
  EXPERIMENTS,
  experimentOf,
  gridRows,
  gridValueText,
  INITIAL_LAB,
  labKeyValues,
  labKpis,
  labParams,
  matrixData,
  objectiveFormat,
  OBJECTIVES,
  partnersOf,
  surfaceClass,
  TOLERANCES,
  type LabControls,
} from "./parameterLabModel";

const k = "professional_analysis.parameter_lab.";

const KPI_ICONS: Record<string, ReactNode> = {
  classification: <Microscope className="h-4 w-4" />,
  best_value: <Target className="h-4 w-4" />,
  best_objective: <ChartLine className="h-4 w-4" />,
  acceptable_count: <Grid3x3 className="h-4 w-4" />,
};

function Surface({ result }: { result: Rec }) {
  const cls = surfaceClass(result.classification);
  const badge = <StatusBadge state={classBadge(cls)}>{t(`${k}class_${cls}`)}</StatusBadge>;
  if (result.dimensions === 2) {
    const m = matrixData(result);
    return (
      <ProfessionalSection
        testId="lab-surface"
        title={t(`${k}matrix_title`)}
        subtitle={t(`${k}matrix_desc`)}
        aside={badge}
      >
        <ProfessionalHeatTable {...m} formatValue={objectiveFormat(result)} />
      </ProfessionalSection>
    );
  }
  const curve = curveData(result);
  return (
    <ProfessionalSection
      testId="lab-surface"
      title={t(`${k}curve_title`)}
      subtitle={t(`${k}curve_desc`)}
      aside={badge}
    >
      <ProfessionalLineChart
        height={280}
        ariaLabel={t(`${k}curve_title`)}
        xValues={curve.xValues}
        series={[
          { label: t(`${k}full_history`), values: curve.full, color: "#6366f1" },
          { label: t(`${k}trailing_history`), values: curve.trailing, color: "#f59e0b" },
        ]}
      />
    </ProfessionalSection>
  );
}

function LabBody({ result, controls }: { result: Rec; controls: LabControls }) {
  const rows = gridRows(result, controls);
  const two = result.dimensions === 2;
  return (
    <div className="space-y-4" data-testid="lab-body">
      <DataQualityStrip quality={result.data_quality} />
      <div className="grid grid-cols-2 gap-3 xl:grid-cols-4" data-testid="lab-kpis">
        {labKpis(result, controls, t).map((kpi) => (
          <div key={kpi.id} data-kpi={kpi.id}>
            <KpiCard
              label={kpi.label}
              value={kpi.value}
              hint={kpi.hint}
              tone={kpi.tone}
              icon={KPI_ICONS[kpi.id]}
              size={kpi.id === "classification" ? "sm" : "md"}
            />
          </div>
        ))}
      </div>
      <Surface result={result} />
      <ProfessionalSection
        testId="lab-grid"
        title={t(`${k}comparison_title`)}
        subtitle={t(`${k}comparison_desc`)}
      >
        <div className="overflow-x-auto">
          <table className="w-full text-xs" data-testid="lab-grid-table">
            <thead className="text-text-muted">
              <tr className="border-b border-border-subtle text-left">
                <th className="py-1.5 pr-2">X</th>
                {two ? <th className="py-1.5 pr-2">Y</th> : null}
                <th className="py-1.5 pr-2">{t(`${k}full_history`)}</th>
                <th className="py-1.5 pr-2">{t(`${k}trailing_history`)}</th>
                <th className="py-1.5 pr-2">{t(`${k}degradation`)}</th>
                <th className="py-1.5 pr-2">{t(`${k}full_return`)}</th>
                <th className="py-1.5 pr-2">{t(`${k}trailing_return`)}</th>
                <th className="py-1.5">{t(`${k}trailing_dd`)}</th>
              </tr>
            </thead>
            <tbody className="font-mono">
              {rows.map((r, i) => (
                <tr key={i} className="border-b border-border-subtle last:border-0" data-point={i}>
                  <td className="py-1 pr-2">{r.x}</td>
                  {two ? <td className="py-1 pr-2">{r.y}</td> : null}
                  <td className="py-1 pr-2" data-cell="full">
                    {r.full}
                  </td>
                  <td className="py-1 pr-2" data-cell="trailing">
                    {r.trailing}
                  </td>
                  <td className={`py-1 pr-2 ${r.deltaGood ? "text-success" : "text-danger"}`}>
                    {r.delta}
                  </td>
                  <td className="py-1 pr-2">{r.fullReturn}</td>
                  <td className="py-1 pr-2">{r.trailingReturn}</td>
                  <td className="py-1 text-warning">{r.trailingDd}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      </ProfessionalSection>
      <div
        className="rounded border border-warning/30 bg-warning/5 p-3 text-xs"
        data-testid="lab-trailing-note"
      >
        <strong>{t(`${k}trailing_limit_title`)}</strong> {t(`${k}trailing_limit_desc`)}
      </div>
      <MethodNotes result={result} />
    </div>
  );
}

export function ParameterLabPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const [controls, setControls] = useState<LabControls>(INITIAL_LAB);
  const initialBalance = basis.initialBalance;
  const keyValues = labKeyValues(controls, initialBalance);
  const resource = useAnalysisResource<Rec>(
    "professional-parameter-lab",
    async (at) =>
      (await commandApi.professionalParameterLab(
        labParams(
          { accountId: at.accountId, projectId: at.projectId, filter: at.filter },
          controls,
          initialBalance,
        ) as Parameters<typeof commandApi.professionalParameterLab>[0],
      )) as Rec,
    {
      cacheKey: pageResourceKey("professional-parameter-lab", scope, keyValues, epoch),
      deps: keyValues,
    },
  );
  const partners = partnersOf(controls.primary);
  const two = dimensionOf(controls) === "2";
  const primary = experimentOf(controls.primary);
  const secondary = experimentOf(controls.secondary);
  return (
    <div className="space-y-4" data-testid="parameter-lab-page">
      <section className="space-y-3 rounded-lg border border-indigo-500/30 bg-indigo-500/5 p-4">
        <div>
          <h3 className="text-sm font-semibold">{t(`${k}control_title`)}</h3>
          <p className="text-xs text-text-muted">{t(`${k}control_desc`)}</p>
        </div>
        <div className="flex flex-wrap items-end gap-3">
          <label className="flex min-w-[130px] flex-col gap-1">
            <span className="text-xs text-text-muted">{t(`${k}dimension`)}</span>
            <ProfessionalSwitch
              value={dimensionOf(controls)}
              ariaLabel={t(`${k}dimension`)}
              onChange={(dimension) => setControls((c) => ({ ...c, dimension }))}
              options={[
                { value: "1", label: t(`${k}dimension_1d`) },
                { value: "2", label: t(`${k}dimension_2d`), disabled: partners.length === 0 },
              ]}
            />
          </label>
          <ProfessionalSelect
            id="primary"
            label={t(`${k}primary`)}
            value={controls.primary}
            options={EXPERIMENTS.map((x) => ({ value: x.id, label: t(x.labelKey) }))}
            onChange={(id) => setControls((c) => choosePrimary(c, id))}
          />
          <ProfessionalSelect
            id="secondary"
            label={t(`${k}secondary`)}
            value={controls.secondary}
            disabled={!two}
            options={(partners.length ? partners : [secondary]).map((x) => ({
              value: x.id,
              label: t(x.labelKey),
            }))}
            onChange={(id) => setControls((c) => ({ ...c, secondary: id }))}
          />
          <ProfessionalSelect
            id="objective"
            label={t(`${k}objective`)}
            value={controls.objective}
            options={OBJECTIVES.map(([value, key]) => ({ value, label: t(key) }))}
            onChange={(objective) => setControls((c) => ({ ...c, objective }))}
          />
          <ProfessionalSelect
            id="tolerance"
            label={t(`${k}tolerance`)}
            value={controls.tolerance}
            options={TOLERANCES.map((v) => ({ value: v, label: `${v}%` }))}
            onChange={(tolerance) => setControls((c) => ({ ...c, tolerance }))}
          />
        </div>
        <div className="flex flex-wrap gap-2 font-mono text-[11px]" data-testid="lab-chips">
          <span className="rounded-full bg-bg-hover px-2 py-0.5">
            {`X: ${primary.grid.map((v) => gridValueText(v, primary.unit)).join(" · ")}`}
          </span>
          {two ? (
            <span className="rounded-full bg-bg-hover px-2 py-0.5">
              {`Y: ${secondary.grid.map((v) => gridValueText(v, secondary.unit)).join(" · ")}`}
            </span>
          ) : null}
        </div>
      </section>
      <ProfessionalDataState
        resource={resource}
        loadingText={t(`${k}loading`)}
        failedTitle={t(`${k}failed`)}
        emptyTitle={t(`${k}empty_title`)}
        emptyDescription={t(`${k}empty_desc`)}
        qualityLabel={t(`${k}quality_label`)}
        qualityDetail={t(`${k}quality_detail`)}
        render={(result) => <LabBody result={result} controls={controls} />}
      />
    </div>
  );
}

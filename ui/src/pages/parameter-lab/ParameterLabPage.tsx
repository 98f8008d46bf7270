// The parameter lab: one sizing or equity-control parameter (or two of one family) over a grid,
// each point replayed on the full history and on the trailing segment alone, with the shape of
// the objective surface and the near-best region.
import { useState, type ReactNode } from "react";
import { ChartLine, Grid3x3, Microscope, Target } from "lucide-react";
import {
  AnalysisPageFrame,
  type DataColumn,
  DataTable,
  textColumn,
  useAnalysisResource,
} from "../../components/analysis";
import { ChoiceField } from "../../features/background-task/NumberField";
import { commandApi } from "../../api/commandApi";
import type { Rec } from "../../api/decode/shape";
import { useMutationEpoch } from "../../api/client";
import { t } from "../../i18n";
import { useAnalysisScope } from "../../stores/analysisScope";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import { pageResourceKey } from "../resourceKey";
import {
  DataQualityStrip,
  MethodNotes,
  ProfessionalSection,
  ProfessionalControlPanel,
  ProfessionalKpiGrid,
  ProfessionalSwitch,
  StatusBadge,
} from "../../components/professional/ProfessionalParts";
import { professionalFrame } from "../../components/professional/professionalFrame";
import {
  ProfessionalHeatTable,
  ProfessionalLineChart,
} from "../../components/professional/ProfessionalCharts";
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
  type GridRow,
  type LabControls,
} from "./parameterLabModel";

const k = "parameter_lab.";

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

const gridColumns = (two: boolean): DataColumn<GridRow>[] => [
  textColumn("x", "X", (r) => r.x),
  ...(two ? [textColumn<GridRow>("y", "Y", (r) => r.y)] : []),
  textColumn("full", t(`${k}full_history`), (r) => r.full),
  textColumn("trailing", t(`${k}trailing_history`), (r) => r.trailing),
  textColumn("delta", t(`${k}degradation`), (r) => r.delta, {
    cellClassName: (r) => (r.deltaGood ? "text-success" : "text-danger"),
  }),
  textColumn("full_return", t(`${k}full_return`), (r) => r.fullReturn),
  textColumn("trailing_return", t(`${k}trailing_return`), (r) => r.trailingReturn),
  textColumn("trailing_dd", t(`${k}trailing_dd`), (r) => r.trailingDd, {
    cellClassName: "text-warning",
  }),
];

function LabBody({ result, controls }: { result: Rec; controls: LabControls }) {
  const rows = gridRows(result, controls);
  const two = result.dimensions === 2;
  return (
    <div className="space-y-4" data-testid="lab-body">
      <DataQualityStrip quality={result.data_quality} />
      <ProfessionalKpiGrid
        testId="lab-kpis"
        kpis={labKpis(result, controls, t)}
        icons={KPI_ICONS}
        small={["classification"]}
      />
      <Surface result={result} />
      <ProfessionalSection
        testId="lab-grid"
        title={t(`${k}comparison_title`)}
        subtitle={t(`${k}comparison_desc`)}
      >
        <div className="overflow-x-auto">
          <DataTable
            testId="lab-grid-table"
            rows={rows}
            rowKey={(_, i) => i}
            sortable={false}
            columns={gridColumns(two)}
          />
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
  const wiring = usePageWiring();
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
      <ProfessionalControlPanel title={t(`${k}control_title`)} description={t(`${k}control_desc`)}>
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
          <ChoiceField
            testId="lab-primary"
            label={t(`${k}primary`)}
            value={controls.primary}
            options={EXPERIMENTS.map((x) => ({ value: x.id, label: t(x.labelKey) }))}
            onChange={(id) => setControls((c) => choosePrimary(c, id))}
          />
          <ChoiceField
            testId="lab-secondary"
            label={t(`${k}secondary`)}
            value={controls.secondary}
            disabled={!two}
            options={(partners.length ? partners : [secondary]).map((x) => ({
              value: x.id,
              label: t(x.labelKey),
            }))}
            onChange={(id) => setControls((c) => ({ ...c, secondary: id }))}
          />
          <ChoiceField
            testId="lab-objective"
            label={t(`${k}objective`)}
            value={controls.objective}
            options={OBJECTIVES.map(([value, key]) => ({ value, label: t(key) }))}
            onChange={(objective) => setControls((c) => ({ ...c, objective }))}
          />
          <ChoiceField
            testId="lab-tolerance"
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
      </ProfessionalControlPanel>
      <AnalysisPageFrame {...professionalFrame<Rec>(k)(wiring, resource)}>
        {(result) => <LabBody result={result} controls={controls} />}
      </AnalysisPageFrame>
    </div>
  );
}

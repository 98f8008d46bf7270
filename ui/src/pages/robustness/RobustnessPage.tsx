// The robustness page: the selection's trades replayed under worse execution, run on demand.
import { useState } from "react";
import { commandApi } from "../../api/commandApi";
import type { RobustnessSuiteReply } from "../../api/decode";
import type { Rec } from "../../api/decode/shape";
import { AnalysisPageFrame, Button, KpiCard, LoadingState } from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import { TermText } from "../../components/analysis/TermText";
import { useManualRun } from "../useManualRun";
import {
  availableTests,
  baselineCards,
  deltaView,
  distributionRows,
  fieldNumber,
  reversalText,
  ROBUSTNESS_DEFAULTS,
  testTitle,
  type RobustnessInputs,
  type TestId,
} from "./robustnessModel";

const k = "robustness.";

type FieldId = keyof RobustnessInputs;
// The skip share is typed as a percentage and kept as a fraction.
const FIELDS: { id: FieldId; label: string; step: number; scale: number }[] = [
  { id: "skipPct", label: "f_skip", step: 5, scale: 100 },
  { id: "slippagePips", label: "f_slip", step: 0.5, scale: 1 },
  { id: "spreadMult", label: "f_spread", step: 0.1, scale: 1 },
  { id: "blackoutHours", label: "f_blackout", step: 1, scale: 1 },
  { id: "nIterations", label: "f_iter", step: 10, scale: 1 },
];

const INPUT =
  "kv-input rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary";

const startTexts = () =>
  Object.fromEntries(
    FIELDS.map((f) => [f.id, String(Number((ROBUSTNESS_DEFAULTS[f.id] * f.scale).toFixed(6)))]),
  ) as Record<FieldId, string>;

function DistributionCard({ test, title, n }: { test: Rec; title: string; n: number }) {
  const rows = distributionRows(test, t);
  return (
    <section className="kv-card p-4">
      <h3 className="text-sm font-semibold">{title}</h3>
      <p className="mb-2 text-xs text-text-muted">{t(`${k}sim_desc`, { n })}</p>
      <table className="w-full text-xs">
        <thead className="text-text-muted">
          <tr>
            <th className="py-1 text-left font-normal">{t(`${k}col_metric`)}</th>
            <th className="py-1 text-right font-normal">{t(`${k}col_mean`)}</th>
            <th className="py-1 text-right font-normal">{t(`${k}col_worse5`)}</th>
            <th className="py-1 text-right font-normal">{t(`${k}col_better5`)}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((r) => (
            <tr key={r.id} data-metric={r.id} className="border-t border-border-subtle">
              <td className="py-1 text-text-muted">{r.label}</td>
              <td className="py-1 text-right font-mono">{r.mean}</td>
              <td className="py-1 text-right font-mono">{r.worse}</td>
              <td className="py-1 text-right font-mono">{r.better}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

function DeltaCard({ title, base, result, delta }: { title: string } & Record<string, unknown>) {
  const v = deltaView(base, result, delta);
  const tone = v.good === null ? "" : v.good ? "text-success" : "text-danger";
  return (
    <section className="kv-card p-4">
      <h3 className="mb-2 text-sm font-semibold">{title}</h3>
      <dl className="space-y-1 text-xs">
        {[
          ["base", t(`${k}delta_base_net`), v.base, ""],
          ["stressed", t(`${k}delta_test_net`), v.stressed, ""],
          ["delta", t(`${k}delta_diff`), v.delta, `font-bold ${tone}`],
        ].map(([id, label, value, cls]) => (
          <div key={id} className="flex justify-between" data-line={id}>
            <dt className="text-text-muted">{label}</dt>
            <dd className={`font-mono ${cls}`}>{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

function TestCard({
  id,
  test,
  result,
  inputs,
}: {
  id: TestId;
  test: Rec;
  result: Rec;
  inputs: RobustnessInputs;
}) {
  const title = testTitle(id, inputs, t);
  if (id === "skip_random" || id === "session_blackout")
    return <DistributionCard test={test} title={title} n={inputs.nIterations} />;
  if (id === "slippage")
    return (
      <DeltaCard
        title={title}
        base={test.baseline}
        result={test.result}
        delta={test.delta_net_profit}
      />
    );
  if (id === "spread_mult")
    return (
      <DeltaCard
        title={title}
        base={result.baseline}
        result={test.result}
        delta={test.delta_net_profit}
      />
    );
  return (
    <section className="kv-card space-y-2 p-4">
      <h3 className="text-sm font-semibold">{title}</h3>
      <KpiCard label={t(`${k}reversal_dd`)} value={reversalText(test)} tone="warn" size="sm" />
      {typeof test.interpretation === "string" ? (
        <p className="text-xs text-text-muted">{test.interpretation}</p>
      ) : null}
    </section>
  );
}

function Result({ result, inputs }: { result: Rec; inputs: RobustnessInputs }) {
  return (
    <div className="space-y-4" data-testid="robustness-result">
      <section className="space-y-2">
        <h3 className="text-sm font-semibold">{t(`${k}baseline_title`)}</h3>
        <div className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6">
          {baselineCards(result, t).map((c) => (
            <div key={c.id} data-card={c.id}>
              <KpiCard label={c.label} value={c.value} tone={c.tone} hint={c.hint} size="sm" />
            </div>
          ))}
        </div>
        <p className="text-xs text-text-muted">{t(`${k}sharpe_note`)}</p>
      </section>
      <div className="grid gap-4 lg:grid-cols-2">
        {availableTests(result).map(([id, test]) => (
          <div key={id} data-test={id}>
            <TestCard id={id} test={test} result={result} inputs={inputs} />
          </div>
        ))}
      </div>
    </div>
  );
}

export function RobustnessPage() {
  const wiring = usePageWiring();
  const { scope } = wiring;
  const basis = useAnalysisBasis();
  const [texts, setTexts] = useState<Record<FieldId, string>>(() => startTexts());
  const inputs = Object.fromEntries(
    FIELDS.map((f) => [f.id, fieldNumber(texts[f.id]) / f.scale]),
  ) as unknown as RobustnessInputs;
  const key = [
    "task:robustness",
    basis.scopeKey,
    scope.accountId ?? null,
    scope.projectId ?? null,
    scope.filter ?? null,
    basis.initialBalance,
    inputs.skipPct,
    inputs.slippagePips,
    inputs.spreadMult,
    inputs.blackoutHours,
    inputs.nIterations,
  ];
  const run = useManualRun<RobustnessSuiteReply>(key, scope.hasScope, async () =>
    commandApi.runRobustnessSuite(
      scope.accountId,
      scope.projectId,
      scope.filter,
      basis.initialBalance,
      inputs.skipPct,
      inputs.slippagePips,
      inputs.spreadMult,
      inputs.blackoutHours,
      inputs.nIterations,
    ),
  );
  const result = run.result;
  return (
    <AnalysisPageFrame<RobustnessSuiteReply>
      scope={scope}
      resource={{ data: result, error: run.error }}
      pending={run.running && !result}
      testId="robustness-page"
      chrome="always"
      noScope={{ description: t(`${k}no_account`) }}
      quality={{
        basis: wiring.basis,
        items: [
          {
            label: t(`${k}q_label`),
            level: "estimated",
            detail: t(`${k}q_detail`, {
              n: inputs.nIterations,
              slip: inputs.slippagePips,
              spread: inputs.spreadMult,
            }),
          },
        ],
      }}
      before={
        <>
          <p className="text-xs text-text-muted">
            <TermText
              parts={[
                t(`${k}intro`),
                ["slippage", t(`${k}term_slippage`)],
                t(`${k}intro_p1`),
                ["pips", t(`${k}term_pips`)],
                t(`${k}intro_p2`),
                ["spread", t(`${k}term_spread`)],
                t(`${k}intro_p3`),
              ]}
            />
          </p>
          <section className="kv-card space-y-3 p-4" data-testid="robustness-inputs">
            <div className="grid grid-cols-2 gap-3 xl:grid-cols-5">
              {FIELDS.map((f) => (
                <label key={f.id} className="flex flex-col gap-1 text-xs">
                  <span className="text-text-muted">{t(`${k}${f.label}`)}</span>
                  <input
                    type="number"
                    step={f.step}
                    data-field={f.id}
                    className={INPUT}
                    value={texts[f.id]}
                    onChange={(e) => setTexts((s) => ({ ...s, [f.id]: e.target.value }))}
                  />
                </label>
              ))}
            </div>
            <Button onClick={run.run} disabled={run.running} data-testid="robustness-run">
              {t(run.running ? `${k}testing` : `${k}run`)}
            </Button>
          </section>
        </>
      }
      // A run over a kept answer shows its progress above that answer.
      placeStep={(view, step) => (
        <>
          {step === "result" && run.running ? <LoadingState text={t(`${k}loading`)} /> : null}
          {view}
        </>
      )}
      loadingText={t(`${k}loading`)}
      errorTitle={t(`${k}failed`)}
      emptyTitle={t(`${k}empty_title`)}
      emptyDescription={t(`${k}empty_desc`)}
    >
      {(answer) => (answer.available === true ? <Result result={answer} inputs={inputs} /> : null)}
    </AnalysisPageFrame>
  );
}

// The benchmark page: the current selection against a reference chosen from the engine's list.
import { useEffect, useState } from "react";
import { commandApi } from "../../api/commandApi";
import { useMutationEpoch } from "../../api/client";
import type { Rec } from "../../api/decode/shape";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  AnalysisQualityBar,
  ErrorState,
  KpiCard,
  useAnalysisResource,
} from "../../components/analysis";
import { MultiLineChart } from "../../components/charts";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import { TermText } from "../../components/analysis/TermText";
import { pageResourceKey } from "../resourceKey";
import {
  benchmarkChoices,
  benchmarkText,
  curves,
  noteOr,
  returnKpis,
  riskKpis,
  type BenchmarkChoice,
  type BenchmarkKpi,
} from "./benchmarkModel";

const k = "benchmark.";

function Kpis({ kpis, testId }: { kpis: BenchmarkKpi[]; testId: string }) {
  return (
    <div className="grid grid-cols-2 gap-3 md:grid-cols-4" data-testid={testId}>
      {kpis.map((c) => (
        <div key={c.id} data-kpi={c.id}>
          <KpiCard label={c.label} value={c.value} tone={c.tone} hint={c.hint} />
        </div>
      ))}
    </div>
  );
}

function Result({ result }: { result: Rec }) {
  const real = result.benchmark_is_real_market === true;
  const lines = curves(result);
  const n = typeof result.n_days === "number" ? result.n_days : 0;
  return (
    <div className="space-y-4" data-testid="benchmark-result">
      <AnalysisNotice tone={real ? "info" : "warn"} title={t(`${k}source_title`)}>
        {benchmarkText(noteOr(result.benchmark_note, t(`${k}source_default`)))}
      </AnalysisNotice>
      <Kpis kpis={riskKpis(result, t)} testId="benchmark-risk" />
      <p className="text-xs text-text-muted">
        <TermText
          parts={[
            t(`${k}gl_prefix`),
            ["alpha", t(`${k}term_alpha`)],
            t(`${k}gl_alpha_desc`),
            ["beta", t(`${k}term_beta`)],
            t(`${k}gl_beta_desc`),
            ["information-ratio", t(`${k}term_ir`)],
            t(`${k}gl_ir_desc`),
          ]}
        />
      </p>
      <Kpis kpis={returnKpis(result, t)} testId="benchmark-returns" />
      <section className="kv-card space-y-2 p-4" data-testid="benchmark-chart">
        <h3 className="text-sm font-semibold">{t(`${k}chart_title`)}</h3>
        <MultiLineChart
          height={400}
          series={[
            { label: t(`${k}series_account`), color: "#8b5cf6", data: lines.portfolio },
            { label: t(`${k}series_benchmark`), color: "#94a3b8", data: lines.benchmark },
          ]}
        />
        <p className="text-xs text-text-muted" data-testid="benchmark-days">
          {t(real ? `${k}n_days_real` : `${k}n_days_flat`, { n })}
        </p>
        {real ? null : <p className="text-xs text-warning">{t(`${k}flat_warning`)}</p>}
      </section>
    </div>
  );
}

export function BenchmarkPage() {
  const wiring = usePageWiring();
  const { scope, engineReady: ready } = wiring;
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const [benchmarks, setBenchmarks] = useState<BenchmarkChoice[]>([]);
  const [chosen, setChosen] = useState("flat");
  const [listError, setListError] = useState<string | null>(null);
  const balance = basis.initialBalance;

  useEffect(() => {
    setListError(null);
    if (!ready) return;
    let live = true;
    commandApi
      .listBenchmarks()
      .then((list: unknown) => live && setBenchmarks(benchmarkChoices(list)))
      .catch((e: unknown) => {
        if (!live) return;
        setBenchmarks([]);
        setListError(errorText(e));
      });
    return () => {
      live = false;
    };
  }, [ready]);

  const resource = useAnalysisResource<Rec>(
    "benchmark",
    async (at) =>
      (await commandApi.compareBenchmark(
        at.accountId,
        at.projectId,
        at.filter,
        chosen,
        balance,
      )) as Rec,
    {
      cacheKey: pageResourceKey("benchmark", scope, [chosen, balance], epoch),
      deps: [chosen, balance],
    },
  );

  const result = resource.data ?? null;
  const note = result && typeof result.benchmark_note === "string" ? result.benchmark_note : "";
  // The choice of reference, its quality and the notice stand in every state of the result.
  const before = (
    <>
      <div className="flex flex-wrap items-start gap-3">
        <div className="min-w-0 flex-1">
          <AnalysisQualityBar
            scope={scope}
            basis={wiring.basis}
            items={[
              {
                label: t(`${k}q_label`),
                level: result?.benchmark_is_real_market === true ? "ok" : "estimated",
                detail: note !== "" ? benchmarkText(note) : t(`${k}q_detail`),
              },
            ]}
          />
        </div>
        <select
          className="kv-input rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary"
          data-testid="benchmark-choice"
          value={chosen}
          onChange={(e) => setChosen(e.target.value)}
        >
          {benchmarks.map((b) => (
            <option key={b.id} value={b.id}>
              {benchmarkText(b.name)}
            </option>
          ))}
        </select>
      </div>
      {listError ? (
        <p className="text-xs text-danger" data-testid="benchmark-list-error">
          {t(`${k}list_failed`, { err: listError })}
        </p>
      ) : null}
      <AnalysisNotice tone="info" title={t(`${k}notice_title`)}>
        <TermText
          parts={[
            t(`${k}notice_p1`),
            ["alpha", t(`${k}term_alpha`)],
            t(`${k}notice_p2`),
            ["beta", t(`${k}term_beta`)],
            t(`${k}notice_p3`),
            ["tracking-error", t(`${k}term_tracking`)],
            t(`${k}notice_p4`, { balance: basis.balanceLabel }),
          ]}
        />
      </AnalysisNotice>
    </>
  );
  // A failed first load shows before a running one; a reply the engine could not compare is
  // shown as a failure with the engine's reason.
  const failed = !result && Boolean(resource.error);
  return (
    <AnalysisPageFrame<Rec>
      scope={scope}
      resource={{ data: result, error: failed ? resource.error : null }}
      pending={resource.loading && !result && !failed}
      chrome="always"
      testId="benchmark-page"
      noScope={{ description: t(`${k}no_account`) }}
      before={before}
      loadingText={t(`${k}loading`)}
      errorTitle={t(`${k}failed`)}
      emptyTitle={t(`${k}empty_title`)}
      emptyDescription={t(`${k}empty_desc`)}
      isEmpty={(r) => r.available !== true}
      emptyView={
        result && result.available !== true ? (
          <ErrorState
            title={t(`${k}unavailable`)}
            description={benchmarkText(noteOr(result.message, t(`${k}unavailable_default`)))}
          />
        ) : undefined
      }
    >
      {(r) => <Result result={r} />}
    </AnalysisPageFrame>
  );
}

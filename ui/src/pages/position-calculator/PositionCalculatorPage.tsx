// The position calculator: entry, stop and risk in, the engine's recommended lots out, checked
// against today's loss budget and, with a scope chosen, the history of the same symbol and side.
// It calculates only when asked; an answer to an older request or another scope is dropped.
import { useEffect, useRef, useState } from "react";
import { AlertTriangle, Calculator, CheckCircle2, RefreshCw } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { AnalysisPageFrame, AnalysisQualityBar, KpiCard } from "../../components/analysis";
import { cx } from "../../components/analysis/cx";
import { errorText } from "../../errors/errorText";
import { currencySymbol } from "../../lib/format";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { plainEdit } from "../../features/background-task";
import {
  InsightBadge,
  InsightEmpty,
  InsightField,
  InsightSection,
  insightButtonClass,
  insightInputClass,
} from "../insights-kit";
import { qualityBasis } from "../qualityBasis";
import { objOf, type Obj } from "../retailView";
import {
  calcKpis,
  calculatorArgs,
  formProblem,
  historyView,
  sizesTrade,
  startForm,
  todayRows,
  verdictKey,
  verdictTone,
  warningsOf,
  type CalculatorForm,
  type ContextRow,
  type Side,
} from "./positionCalculatorModel";

const BANNER: Record<string, string> = {
  bad: "border-danger/30 bg-danger/5",
  warn: "border-warning/30 bg-warning/5",
  good: "border-success/30 bg-success/5",
};
const ICON: Record<string, string> = {
  bad: "text-danger",
  warn: "text-warning",
  good: "text-success",
};

function NumberInput({
  value,
  step,
  onEdit,
  testId,
}: {
  value: number;
  step?: number;
  onEdit: (v: number) => void;
  testId: string;
}) {
  // The typed text stays as typed while the field holds the number it reads as.
  const [text, setText] = useState(String(value));
  const shown = useRef(value);
  useEffect(() => {
    if (shown.current !== value) setText(String(value));
    shown.current = value;
  }, [value]);
  return (
    <input
      type="number"
      className={insightInputClass}
      value={text}
      step={step}
      data-testid={testId}
      onChange={(e) => {
        const v = plainEdit(e.target.value);
        shown.current = v;
        setText(e.target.value);
        onEdit(v);
      }}
    />
  );
}

function SideButtons({ side, onSide }: { side: Side; onSide: (s: Side) => void }) {
  const button = (s: Side, label: string) => {
    const chosen = side === s;
    const tint =
      s === "buy"
        ? "border-success/40 bg-success/10 text-success"
        : "border-danger/40 bg-danger/10 text-danger";
    return (
      <button
        type="button"
        className={cx(
          "flex-1 rounded border px-3 py-1.5 text-sm font-medium",
          chosen ? tint : "border-border-subtle text-text-secondary",
        )}
        aria-pressed={chosen}
        data-testid={`calc-side-${s}`}
        onClick={() => onSide(s)}
      >
        {label}
      </button>
    );
  };
  return (
    <div className="flex gap-2">
      {button("buy", t("position_calculator.side_buy"))}
      {button("sell", t("position_calculator.side_sell"))}
    </div>
  );
}

function EntryForm({
  form,
  edit,
  busy,
  problem,
  onCalculate,
}: {
  form: CalculatorForm;
  edit: (patch: Partial<CalculatorForm>) => void;
  busy: boolean;
  problem: string | null;
  onCalculate: () => void;
}) {
  return (
    <InsightSection
      title={t("position_calculator.entry_title")}
      hint={t("position_calculator.entry_hint")}
      className="lg:col-span-4"
    >
      <div className="space-y-3" data-testid="calc-form">
        <InsightField label={t("position_calculator.field_symbol")}>
          <input
            className={`${insightInputClass} font-sans`}
            placeholder="EURUSD"
            value={form.symbol}
            maxLength={64}
            data-testid="calc-symbol"
            onChange={(e) => edit({ symbol: e.target.value.toUpperCase() })}
          />
        </InsightField>
        <InsightField label={t("position_calculator.field_side")}>
          <SideButtons side={form.side} onSide={(side) => edit({ side })} />
        </InsightField>
        <div className="grid grid-cols-2 gap-2">
          <InsightField label={t("position_calculator.field_entry")}>
            <NumberInput
              value={form.entry}
              step={0.0001}
              onEdit={(entry) => edit({ entry })}
              testId="calc-entry"
            />
          </InsightField>
          <InsightField label={t("position_calculator.field_stop")}>
            <NumberInput
              value={form.stop}
              step={0.0001}
              onEdit={(stop) => edit({ stop })}
              testId="calc-stop"
            />
          </InsightField>
        </div>
        <div className="grid grid-cols-2 gap-2">
          <InsightField
            label={t("position_calculator.field_balance", {
              currency: currencySymbol().trim(),
            })}
          >
            <NumberInput
              value={form.balance}
              onEdit={(balance) => edit({ balance })}
              testId="calc-balance"
            />
          </InsightField>
          <InsightField label={t("position_calculator.field_risk")}>
            <NumberInput
              value={form.riskPct}
              step={0.1}
              onEdit={(riskPct) => edit({ riskPct })}
              testId="calc-risk"
            />
          </InsightField>
        </div>
        <InsightField
          label={t("position_calculator.field_daily_limit")}
          hint={t("position_calculator.field_daily_limit_hint")}
        >
          <NumberInput
            value={form.dailyLimitPct}
            step={0.5}
            onEdit={(dailyLimitPct) => edit({ dailyLimitPct })}
            testId="calc-daily-limit"
          />
        </InsightField>
        <button
          type="button"
          className={`${insightButtonClass} w-full disabled:opacity-50`}
          disabled={busy}
          onClick={onCalculate}
          data-testid="calc-run"
        >
          {busy ? <RefreshCw className="h-4 w-4 kv-spin" /> : <Calculator className="h-4 w-4" />}
          {t("position_calculator.calc")}
        </button>
        {problem ? (
          <p className="text-xs text-danger" role="alert" data-testid="calc-problem">
            {problem}
          </p>
        ) : null}
      </div>
    </InsightSection>
  );
}

function Rows({ rows, testId }: { rows: ContextRow[]; testId: string }) {
  return (
    <div className="divide-y divide-border-subtle text-sm" data-testid={testId}>
      {rows.map((r) => (
        <div key={r.id} className="flex items-center justify-between py-1.5" data-row={r.id}>
          <span className="text-text-muted">{r.label}</span>
          <InsightBadge tone={r.tone}>
            <span data-value>{r.value}</span>
          </InsightBadge>
        </div>
      ))}
    </div>
  );
}

function Answer({ result }: { result: Obj }) {
  const tone = verdictTone(result.verdict);
  const key = verdictKey(result.verdict);
  const warnings = warningsOf(result, t);
  const history = historyView(result, t);
  const Icon = result.verdict === "ok" ? CheckCircle2 : AlertTriangle;
  return (
    <div className="space-y-4" data-testid="calc-result">
      <div
        className={cx("rounded border p-3", BANNER[tone])}
        data-testid="calc-verdict"
        data-tone={tone}
      >
        <div className="flex items-center gap-2 font-semibold">
          <Icon className={cx("h-5 w-5", ICON[tone])} />
          {key ? <span>{t(key)}</span> : null}
        </div>
        {warnings.length > 0 ? (
          <ul className="mt-2 space-y-0.5 text-xs" data-testid="calc-warnings">
            {warnings.map((w, i) => (
              <li key={`${i}-${w}`}>· {w}</li>
            ))}
          </ul>
        ) : null}
      </div>
      {/* A refused sizing shows its refusal only: no lots or budget beside "Invalid input". */}
      {sizesTrade(result) ? <Sizing result={result} history={history} /> : null}
    </div>
  );
}

function Sizing({ result, history }: { result: Obj; history: ReturnType<typeof historyView> }) {
  return (
    <>
      <InsightSection title={t("position_calculator.calc_title")}>
        <div className="grid grid-cols-2 gap-3 xl:grid-cols-4" data-testid="calc-kpis">
          {calcKpis(result, t).map((k) => (
            <div key={k.id} data-kpi={k.id}>
              <KpiCard label={k.label} value={k.value} unit={k.unit} tone={k.tone} />
            </div>
          ))}
        </div>
      </InsightSection>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <InsightSection title={t("position_calculator.today_title")}>
          <Rows rows={todayRows(result, t)} testId="calc-today" />
        </InsightSection>
        <InsightSection title={t("position_calculator.history_title")} hint={history.hint}>
          {history.available ? (
            <Rows rows={history.rows} testId="calc-history" />
          ) : (
            <InsightEmpty text={t("position_calculator.history_empty")} height={120} />
          )}
        </InsightSection>
      </div>
    </>
  );
}

export function PositionCalculatorPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const [form, setForm] = useState<CalculatorForm>(() => startForm(basis.initialBalance));
  const [result, setResult] = useState<Obj | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [problem, setProblem] = useState<string | null>(null);
  const request = useRef(0);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      request.current += 1;
    };
  }, []);
  useEffect(() => {
    setForm((f) => ({ ...f, balance: basis.initialBalance }));
  }, [basis.scopeKey, basis.initialBalance]);
  // A new selection or basis drops the answer on its way and the one shown.
  useEffect(() => {
    request.current += 1;
    setResult(null);
    setError(null);
    setBusy(false);
  }, [scope.accountId, scope.projectId, scope.filter, basis.scopeKey, basis.initialBalance]);

  const edit = (patch: Partial<CalculatorForm>) => setForm((f) => ({ ...f, ...patch }));
  const calculate = async () => {
    const why = formProblem(form, t);
    setProblem(why);
    const mine = ++request.current;
    if (why) {
      // A refused form has no answer: the last one (or one still on its way) would read as the
      // refused figures' result.
      setResult(null);
      setError(null);
      setBusy(false);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const answer = await commandApi.calculatorPosition(calculatorArgs(form, scope));
      if (!mounted.current || request.current !== mine) return;
      setResult(objOf(answer));
    } catch (e) {
      if (!mounted.current || request.current !== mine) return;
      setResult(null);
      setError(errorText(e));
    }
    setBusy(false);
  };

  return (
    <div className="space-y-4" data-testid="position-calculator-page">
      <AnalysisQualityBar
        scope={scope}
        basis={qualityBasis(basis)}
        items={[
          {
            label: t("position_calculator.quality_label"),
            level: scope.hasScope ? "ok" : "info",
            detail: t(
              scope.hasScope
                ? "position_calculator.quality_detail_scope"
                : "position_calculator.quality_detail_no_scope",
            ),
          },
        ]}
      />
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-12">
        <EntryForm
          form={form}
          edit={edit}
          busy={busy}
          problem={problem}
          onCalculate={() => void calculate()}
        />
        {/* It calculates only when asked: no answer yet is the empty step, never a load. */}
        <AnalysisPageFrame<Obj>
          scope={scope}
          needsScope={false}
          resource={{ data: result, error }}
          pending={false}
          chrome="box"
          className="lg:col-span-8"
          errorTitle={t("insights_kit.load_failed")}
          emptyTitle={t("position_calculator.empty_click")}
          heights={{ error: 240, empty: 200 }}
        >
          {(answer) => <Answer result={answer} />}
        </AnalysisPageFrame>
      </div>
    </div>
  );
}

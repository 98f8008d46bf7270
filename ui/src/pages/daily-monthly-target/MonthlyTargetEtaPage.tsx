// Progress toward this month's profit target: what is made, what is left, the daily pace so far
// against the pace still needed, and when the target falls at the current pace.
import { useEffect, useState } from "react";
import { Target } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import type { DailyMonthlyTargetReply } from "../../api/decode";
import { KpiCard } from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import {
  DailyChips,
  DailyControlBar,
  dailyArgs,
  DailyPage,
  DailyVerdictBanner,
} from "../daily-kit";
import {
  DEFAULT_TARGET,
  noTradesYet,
  parseTarget,
  presetLabel,
  progressView,
  targetButtonText,
  targetKpis,
  targetPresets,
  targetScale,
} from "./monthlyTargetModel";

function TargetControl({
  target,
  presets,
  onChange,
}: {
  target: number;
  presets: number[];
  onChange: (v: number) => void;
}) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState("");
  return (
    <div className="flex flex-wrap items-center gap-3 text-xs">
      <Target className="h-4 w-4 text-text-muted" aria-hidden="true" />
      <span className="text-text-muted">{t("daily_monthly_target.target_prefix")}</span>
      {editing ? (
        <input
          type="number"
          min={0}
          autoFocus
          data-testid="daily-target-input"
          aria-label={t("daily_monthly_target.target_prefix")}
          className="w-32 rounded border border-border-default bg-bg-elevated px-2 py-1 font-mono"
          value={text}
          onChange={(e) => {
            setText(e.target.value);
            onChange(parseTarget(e.target.value));
          }}
          onBlur={() => setEditing(false)}
          onKeyDown={(e) => {
            if (e.key === "Enter") setEditing(false);
          }}
        />
      ) : (
        <button
          type="button"
          data-testid="daily-target-button"
          className="rounded border border-border-subtle px-2 py-1 font-mono text-sm font-semibold hover:bg-bg-hover"
          onClick={() => {
            setText(String(target));
            setEditing(true);
          }}
        >
          {targetButtonText(target)}
        </button>
      )}
      <DailyChips
        testId="daily-target-presets"
        value={target}
        onChange={onChange}
        options={presets.map((v) => ({ value: v, label: presetLabel(v) }))}
      />
    </div>
  );
}

function TargetBody({ r }: { r: DailyMonthlyTargetReply }) {
  const progress = progressView(r);
  return (
    <div className="space-y-4" data-testid="daily-target-body">
      {noTradesYet(r) ? (
        <p className="text-xs text-text-muted" data-testid="daily-target-no-trades">
          {t("daily_monthly_target.no_trades_note")}
        </p>
      ) : null}
      <section className="kv-card space-y-2 p-4" data-testid="daily-target-progress">
        <div className="flex flex-wrap items-baseline justify-between gap-2 text-sm">
          <span className="font-semibold">{t("daily_monthly_target.progress")}</span>
          <span className="font-mono">
            <span style={{ color: progress.color }} data-field="achieved">
              {progress.achieved}
            </span>
            <span className="text-text-muted"> / </span>
            <span className="text-text-muted" data-field="target">
              {progress.target}
            </span>
            <span className="ml-2" data-field="pct">
              {progress.pct}
            </span>
          </span>
        </div>
        <div className="h-3 w-full overflow-hidden rounded-full bg-bg-elevated">
          <div
            className="h-3 rounded-full"
            style={{
              width: `${progress.fillPct}%`,
              backgroundColor: progress.color,
              opacity: 0.85,
            }}
          />
        </div>
      </section>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4" data-testid="daily-target-kpis">
        {targetKpis(r, t).map((k) => (
          <div key={k.id} data-kpi={k.id}>
            <KpiCard label={k.label} value={k.value} tone={k.tone} hint={k.hint} />
          </div>
        ))}
      </div>
      {r.eta_date ? (
        <div
          className="rounded-lg border border-accent/30 bg-accent/5 p-3 text-sm"
          data-testid="daily-target-eta"
        >
          {t("daily_monthly_target.eta_prefix")}
          <span className="font-mono">{r.eta_date}</span>
        </div>
      ) : null}
      <DailyVerdictBanner
        verdict={r.verdict}
        verdictCode={r.verdict_code}
        tone={r.on_track ? "good" : "warn"}
      />
    </div>
  );
}

export function MonthlyTargetEtaPage() {
  const scale = targetScale(useAnalysisBasis().initialBalance);
  const [target, setTarget] = useState<number>(DEFAULT_TARGET * scale);
  // An account of another size starts from its own default goal.
  useEffect(() => setTarget(DEFAULT_TARGET * scale), [scale]);
  return (
    <div className="space-y-4" data-testid="daily-target-page">
      <DailyControlBar>
        <TargetControl target={target} presets={targetPresets(scale)} onChange={setTarget} />
      </DailyControlBar>
      <DailyPage
        name="monthly-target-eta"
        load={(scope) =>
          commandApi.dailyMonthlyTargetEta(...dailyArgs(scope), target, "this_month")
        }
        deps={[target]}
      >
        {(r: DailyMonthlyTargetReply) => <TargetBody r={r} />}
      </DailyPage>
    </div>
  );
}

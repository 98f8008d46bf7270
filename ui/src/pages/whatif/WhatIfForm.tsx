// The what-if form's three panels: sample filter, rule list, and the scenario summary with its
// run buttons.
import type { ReactNode } from "react";
import { Button } from "../../components/analysis";
import { plainEdit } from "../../features/background-task";
import { t } from "../../i18n";
import {
  ALL_HOURS,
  ALL_MONTHS,
  ALL_WEEKDAYS,
  enabledRuleCount,
  HOUR_SHORTCUTS,
  PRESETS,
  RULES,
  SESSIONS,
  toggleValue,
  type Preset,
  type RuleId,
  type Session,
  type Side,
  type WhatIfForm,
} from "./whatIfScenario";

const WEEKDAY_KEYS = ["mon", "tue", "wed", "thu", "fri", "sat", "sun"];

function Panel({
  title,
  meta,
  children,
  testId,
}: {
  title: string;
  meta: string;
  children: ReactNode;
  testId: string;
}) {
  return (
    <section className="kv-card space-y-3 p-4" data-testid={testId}>
      <div className="flex items-baseline justify-between gap-2">
        <h3 className="text-sm font-semibold">{title}</h3>
        <span className="text-[11px] text-text-muted">{meta}</span>
      </div>
      {children}
    </section>
  );
}

function Chip({
  on,
  onClick,
  children,
  testId,
}: {
  on: boolean;
  onClick: () => void;
  children: ReactNode;
  testId?: string;
}) {
  return (
    <button
      type="button"
      aria-pressed={on}
      data-testid={testId}
      onClick={onClick}
      className={`rounded border px-2 py-0.5 text-xs ${on ? "border-accent bg-accent/10 text-accent" : "border-border-subtle text-text-muted"}`}
    >
      {children}
    </button>
  );
}

function Grid({
  label,
  all,
  values,
  text,
  onChange,
  extra,
  testId,
}: {
  label: string;
  all: readonly number[];
  values: readonly number[];
  text: (v: number) => string;
  onChange: (next: number[]) => void;
  extra?: ReactNode;
  testId: string;
}) {
  return (
    <div className="space-y-1" data-testid={testId}>
      <div className="flex flex-wrap items-center gap-2 text-xs text-text-muted">
        <span>{label}</span>
        <Chip on={false} onClick={() => onChange([...all])}>
          {t("whatif.pick_all")}
        </Chip>
        <Chip on={false} onClick={() => onChange([])}>
          {t("whatif.pick_none")}
        </Chip>
        {extra}
      </div>
      <div className="flex flex-wrap gap-1">
        {all.map((v) => (
          <Chip key={v} on={values.includes(v)} onClick={() => onChange(toggleValue(values, v))}>
            {text(v)}
          </Chip>
        ))}
      </div>
    </div>
  );
}

export interface FormProps {
  form: WhatIfForm;
  setForm: (update: (f: WhatIfForm) => WhatIfForm) => void;
}

export function FilterPanel({ form, setForm }: FormProps) {
  const sides: Side[] = ["all", "buy", "sell"];
  return (
    <Panel
      title={t("whatif.panel_filter")}
      meta={t("whatif.filter_meta", {
        d: form.weekdays.length,
        h: form.hours.length,
        m: form.months.length,
      })}
      testId="whatif-filter"
    >
      <div className="flex gap-1">
        {sides.map((s) => (
          <Chip key={s} on={form.side === s} onClick={() => setForm((f) => ({ ...f, side: s }))}>
            {t(`whatif.side_${s}`)}
          </Chip>
        ))}
      </div>
      <Grid
        label={t("whatif.pick_weekday")}
        all={ALL_WEEKDAYS}
        values={form.weekdays}
        text={(d) => t(`whatif.wd_${WEEKDAY_KEYS[d]}`)}
        onChange={(weekdays) => setForm((f) => ({ ...f, weekdays }))}
        testId="whatif-weekdays"
      />
      <Grid
        label={t("whatif.pick_hour")}
        all={ALL_HOURS}
        values={form.hours}
        text={(h) => String(h).padStart(2, "0")}
        onChange={(hours) => setForm((f) => ({ ...f, hours }))}
        extra={HOUR_SHORTCUTS.map((s) => (
          <Chip
            key={s.id}
            on={false}
            onClick={() => setForm((f) => ({ ...f, hours: [...s.hours] }))}
          >
            {t(s.labelKey)}
          </Chip>
        ))}
        testId="whatif-hours"
      />
      <Grid
        label={t("whatif.pick_month")}
        all={ALL_MONTHS}
        values={form.months}
        text={(m) => t("whatif.month_n", { n: m })}
        onChange={(months) => setForm((f) => ({ ...f, months }))}
        testId="whatif-months"
      />
    </Panel>
  );
}

export function RulesPanel({ form, setForm }: FormProps) {
  const setRule = (id: RuleId, patch: Partial<WhatIfForm["rules"][RuleId]>) =>
    setForm((f) => ({ ...f, rules: { ...f.rules, [id]: { ...f.rules[id], ...patch } } }));
  return (
    <Panel
      title={t("whatif.panel_rules")}
      meta={t("whatif.rules_meta", { n: enabledRuleCount(form) })}
      testId="whatif-rules"
    >
      <div className="space-y-2">
        {RULES.map((r) => {
          const state = form.rules[r.id];
          return (
            <div
              key={r.id}
              className="flex flex-wrap items-center gap-3 border-t border-border-subtle pt-2 first:border-t-0 first:pt-0"
              data-rule={r.id}
            >
              <label className="flex min-w-[14rem] flex-1 items-start gap-2">
                <input
                  type="checkbox"
                  checked={state.on}
                  onChange={(e) => setRule(r.id, { on: e.target.checked })}
                  data-testid={`whatif-rule-${r.id}`}
                />
                <span>
                  <span className="block text-sm">{t(`whatif.rule_${r.id}`)}</span>
                  <span className="block text-[11px] text-text-muted">
                    {t(`whatif.rule_${r.id}_desc`)}
                  </span>
                </span>
              </label>
              {r.field ? (
                <span className="flex items-center gap-1 text-xs text-text-muted">
                  <input
                    type="number"
                    className="kv-input w-20 rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary"
                    min={r.field.min}
                    max={r.field.max}
                    step={r.field.step}
                    disabled={!state.on}
                    value={String(state.value)}
                    onChange={(e) => setRule(r.id, { value: plainEdit(e.target.value) })}
                  />
                  {t(r.field.suffixKey)}
                </span>
              ) : (
                <select
                  className="kv-input rounded border border-border-default bg-bg-surface px-2 py-1 text-sm"
                  disabled={!state.on}
                  value={String(state.value)}
                  onChange={(e) => setRule(r.id, { value: e.target.value as Session })}
                >
                  {SESSIONS.map((s) => (
                    <option key={s} value={s}>
                      {t(`whatif.session_${s}`)}
                    </option>
                  ))}
                </select>
              )}
            </div>
          );
        })}
      </div>
    </Panel>
  );
}

export interface ScenarioPanelProps extends FormProps {
  balanceLabel: string;
  running: boolean;
  single: boolean;
  canRun: boolean;
  onRun: () => void;
  onCompare: () => void;
  onPreset: (p: Preset) => void;
}

export function ScenarioPanel(p: ScenarioPanelProps) {
  const { form } = p;
  const sideKey = form.side === "all" ? "whatif.side_label_all" : `whatif.side_label_${form.side}`;
  const summary: Array<[string, string]> = [
    [t("whatif.pv_weekday"), `${form.weekdays.length}/7`],
    [t("whatif.pv_hour"), `${form.hours.length}/24`],
    [t("whatif.pv_month"), `${form.months.length}/12`],
    [t("whatif.pv_side"), t(sideKey)],
    [t("whatif.pv_enabled_rules"), t("whatif.rules_count", { n: enabledRuleCount(form) })],
    [t("whatif.pv_initial"), p.balanceLabel],
  ];
  return (
    <Panel title={t("whatif.panel_scenario")} meta="Scenario" testId="whatif-scenario">
      <label className="flex flex-col gap-1 text-xs text-text-muted">
        <span>{t("whatif.scenario_name")}</span>
        <input
          className="kv-input rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary"
          value={form.name}
          onChange={(e) => {
            const name = e.target.value;
            p.setForm((f) => ({ ...f, name }));
          }}
        />
      </label>
      <div className="space-y-1">
        <div className="text-xs text-text-muted">{t("whatif.quick_presets")}</div>
        <div className="grid gap-2 sm:grid-cols-2">
          {PRESETS.map((preset) => (
            <button
              key={preset.id}
              type="button"
              className="rounded border border-border-subtle p-2 text-left hover:border-accent"
              onClick={() => p.onPreset(preset)}
              data-preset={preset.id}
            >
              <span className="block text-sm">{t(preset.labelKey)}</span>
              <span className="block text-[11px] text-text-muted">{t(preset.descKey)}</span>
            </button>
          ))}
        </div>
      </div>
      <dl className="grid grid-cols-3 gap-2 text-xs">
        {summary.map(([k, v]) => (
          <div key={k}>
            <dt className="text-text-muted">{k}</dt>
            <dd className="font-mono">{v}</dd>
          </div>
        ))}
      </dl>
      <div className="flex flex-wrap gap-2">
        <Button onClick={p.onRun} disabled={!p.canRun || p.running} data-testid="whatif-run-main">
          {p.running && p.single ? t("whatif.computing") : t("whatif.run_whatif")}
        </Button>
        <Button variant="outline" onClick={p.onCompare} disabled={!p.canRun || p.running}>
          {t("whatif.batch_compare")}
        </Button>
      </div>
    </Panel>
  );
}

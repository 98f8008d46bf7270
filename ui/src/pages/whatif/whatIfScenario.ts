// The what-if form: its rules and ready-made scenarios, and the scenario objects it sends.

export type RuleId =
  | "removeTopLoss"
  | "removeTopWin"
  | "removeOutliers"
  | "scaleWin"
  | "scaleLoss"
  | "skipSession"
  | "removeConsecutive"
  | "takeEveryNth";

export type Session = "off_hours" | "asia" | "london" | "ny";
export const SESSIONS: readonly Session[] = ["off_hours", "asia", "london", "ny"];

export interface RuleDef {
  id: RuleId;
  type: string;
  valueKey: "n" | "z" | "factor" | "session";
  initial: number | Session;
  field?: { min: number; max: number; step: number; suffixKey: string };
}

const num = (min: number, max: number, step: number, suffixKey: string) => ({
  min,
  max,
  step,
  suffixKey,
});

export const RULES: readonly RuleDef[] = [
  {
    id: "removeTopLoss",
    type: "remove_top_loss",
    valueKey: "n",
    initial: 3,
    field: num(1, 50, 1, "whatif.suffix_trades"),
  },
  {
    id: "removeTopWin",
    type: "remove_top_win",
    valueKey: "n",
    initial: 3,
    field: num(1, 50, 1, "whatif.suffix_trades"),
  },
  {
    id: "removeOutliers",
    type: "remove_outliers",
    valueKey: "z",
    initial: 3,
    field: num(1, 8, 0.1, "whatif.suffix_z"),
  },
  {
    id: "scaleWin",
    type: "scale_win",
    valueKey: "factor",
    initial: 0.85,
    field: num(0.1, 2, 0.05, "whatif.suffix_multiple"),
  },
  {
    id: "scaleLoss",
    type: "scale_loss",
    valueKey: "factor",
    initial: 0.8,
    field: num(0.1, 2, 0.05, "whatif.suffix_multiple"),
  },
  { id: "skipSession", type: "skip_session", valueKey: "session", initial: "off_hours" },
  {
    id: "removeConsecutive",
    type: "remove_consecutive",
    valueKey: "n",
    initial: 3,
    field: num(1, 10, 1, "whatif.suffix_streak"),
  },
  {
    id: "takeEveryNth",
    type: "take_every_nth_trade",
    valueKey: "n",
    initial: 2,
    field: num(2, 10, 1, "whatif.suffix_take_one"),
  },
];

export type Side = "all" | "buy" | "sell";

export interface RuleState {
  on: boolean;
  value: number | Session;
}

export interface WhatIfForm {
  name: string;
  weekdays: number[];
  hours: number[];
  months: number[];
  side: Side;
  rules: Record<RuleId, RuleState>;
}

const range = (from: number, to: number) =>
  Array.from({ length: to - from + 1 }, (_, i) => from + i);
export const ALL_WEEKDAYS = range(0, 6);
export const ALL_HOURS = range(0, 23);
export const ALL_MONTHS = range(1, 12);

export function initialForm(defaultName: string): WhatIfForm {
  const rules = {} as Record<RuleId, RuleState>;
  for (const r of RULES) rules[r.id] = { on: false, value: r.initial };
  return {
    name: defaultName,
    weekdays: [...ALL_WEEKDAYS],
    hours: [...ALL_HOURS],
    months: [...ALL_MONTHS],
    side: "all",
    rules,
  };
}

export const HOUR_SHORTCUTS: ReadonlyArray<{ id: string; labelKey: string; hours: number[] }> = [
  { id: "all", labelKey: "whatif.hp_all", hours: ALL_HOURS },
  { id: "asia", labelKey: "whatif.hp_asia", hours: range(0, 7) },
  { id: "london", labelKey: "whatif.hp_london", hours: range(7, 15) },
  { id: "ny", labelKey: "whatif.hp_ny", hours: range(13, 21) },
  { id: "lowliq", labelKey: "whatif.hp_lowliq", hours: [...range(0, 5), 22, 23] },
];

export interface Preset {
  id: string;
  labelKey: string;
  descKey: string;
  weekdays?: number[];
  hours?: number[];
  rules: Partial<Record<RuleId, number | Session>>;
}

export const PRESETS: readonly Preset[] = [
  {
    id: "main-hours",
    labelKey: "whatif.preset_main_hours",
    descKey: "whatif.preset_main_hours_desc",
    weekdays: range(0, 4),
    hours: range(7, 21),
    rules: {},
  },
  {
    id: "avoid-off-hours",
    labelKey: "whatif.preset_avoid_off_hours",
    descKey: "whatif.preset_avoid_off_hours_desc",
    hours: range(6, 21),
    rules: { skipSession: "off_hours" },
  },
  {
    id: "tail-risk",
    labelKey: "whatif.preset_tail_risk",
    descKey: "whatif.preset_tail_risk_desc",
    rules: { removeTopLoss: 3, removeTopWin: 3 },
  },
  {
    id: "remove-biggest-loss",
    labelKey: "whatif.preset_remove_biggest_loss",
    descKey: "whatif.preset_remove_biggest_loss_desc",
    rules: { removeTopLoss: 1 },
  },
  {
    id: "reduce-loss-size",
    labelKey: "whatif.preset_reduce_loss_size",
    descKey: "whatif.preset_reduce_loss_size_desc",
    rules: { scaleLoss: 0.8 },
  },
  {
    id: "loss-cooldown",
    labelKey: "whatif.preset_loss_cooldown",
    descKey: "whatif.preset_loss_cooldown_desc",
    rules: { removeConsecutive: 3 },
  },
];

export type Translate = (key: string, params?: Record<string, unknown>) => string;

export interface Scenario {
  type: "composite";
  label: string;
  filters: {
    weekdays: number[];
    hours: number[];
    months: number[];
    sides: string[];
    time_field: "open_time_utc";
  };
  rules: Array<Record<string, unknown>>;
}

const sorted = (xs: readonly number[]) => [...xs].sort((a, b) => a - b);
const sidesOf = (side: Side) => (side === "all" ? ["buy", "sell"] : [side]);

export function currentScenario(form: WhatIfForm, defaultName: string): Scenario {
  const label = form.name.trim() || defaultName;
  return {
    type: "composite",
    label,
    filters: {
      weekdays: sorted(form.weekdays),
      hours: sorted(form.hours),
      months: sorted(form.months),
      sides: sidesOf(form.side),
      time_field: "open_time_utc",
    },
    rules: RULES.filter((r) => form.rules[r.id].on).map((r) => ({
      type: r.type,
      [r.valueKey]: form.rules[r.id].value,
    })),
  };
}

export function presetScenario(preset: Preset, t: Translate): Scenario {
  return {
    type: "composite",
    label: t(preset.labelKey),
    filters: {
      weekdays: sorted(preset.weekdays ?? ALL_WEEKDAYS),
      hours: sorted(preset.hours ?? ALL_HOURS),
      months: [...ALL_MONTHS],
      sides: ["buy", "sell"],
      time_field: "open_time_utc",
    },
    rules: RULES.filter((r) => preset.rules[r.id] !== undefined).map((r) => ({
      type: r.type,
      label: t(`whatif.rule_${r.id}`),
      [r.valueKey]: preset.rules[r.id] ?? r.initial,
    })),
  };
}

export function applyPreset(form: WhatIfForm, preset: Preset, t: Translate): WhatIfForm {
  const rules = {} as Record<RuleId, RuleState>;
  for (const r of RULES) {
    const v = preset.rules[r.id];
    rules[r.id] = v === undefined ? { ...form.rules[r.id], on: false } : { on: true, value: v };
  }
  return {
    name: t(preset.labelKey),
    weekdays: sorted(preset.weekdays ?? ALL_WEEKDAYS),
    hours: sorted(preset.hours ?? ALL_HOURS),
    months: [...ALL_MONTHS],
    side: "all",
    rules,
  };
}

/** Removes a present value or adds an absent one; the list stays ascending. */
export function toggleValue(list: readonly number[], value: number): number[] {
  return list.includes(value) ? list.filter((v) => v !== value) : sorted([...list, value]);
}

export const enabledRuleCount = (form: WhatIfForm) =>
  RULES.filter((r) => form.rules[r.id].on).length;

// A labelled number field whose typed text goes through the page's own edit rule at every edit;
// the text shows the value the rule kept once the field loses focus.
import { useEffect, useState, type ReactNode } from "react";

export interface NumberFieldProps {
  label: ReactNode;
  value: number;
  onEdit: (text: string) => void;
  step?: number;
  min?: number;
  max?: number;
  suffix?: ReactNode;
  disabled?: boolean;
  testId?: string;
}

export function NumberField({
  label,
  value,
  onEdit,
  step,
  min,
  max,
  suffix,
  disabled,
  testId,
}: NumberFieldProps) {
  const [text, setText] = useState(String(value));
  const [editing, setEditing] = useState(false);
  useEffect(() => {
    if (!editing) setText(String(value));
  }, [value, editing]);
  return (
    <label className="flex flex-col gap-1 text-xs text-text-muted">
      <span>{label}</span>
      <span className="flex items-center gap-1">
        <input
          type="number"
          className="kv-input w-28 rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary"
          value={text}
          step={step}
          min={min}
          max={max}
          disabled={disabled}
          data-testid={testId}
          onFocus={() => setEditing(true)}
          onBlur={() => {
            setEditing(false);
            setText(String(value));
          }}
          onChange={(e) => {
            setText(e.target.value);
            onEdit(e.target.value);
          }}
        />
        {suffix ? <span>{suffix}</span> : null}
      </span>
    </label>
  );
}

export interface ChoiceFieldProps<T extends string | number> {
  label: ReactNode;
  value: T;
  options: ReadonlyArray<{ value: T; label: string }>;
  onChange: (value: T) => void;
  testId?: string;
  disabled?: boolean;
}

export function ChoiceField<T extends string | number>({
  label,
  value,
  options,
  onChange,
  testId,
  disabled,
}: ChoiceFieldProps<T>) {
  return (
    <label className="flex flex-col gap-1 text-xs text-text-muted">
      <span>{label}</span>
      <select
        className="kv-input rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary disabled:opacity-40"
        value={String(value)}
        data-testid={testId}
        disabled={disabled}
        onChange={(e) => {
          const hit = options.find((o) => String(o.value) === e.target.value);
          if (hit) onChange(hit.value);
        }}
      >
        {options.map((o) => (
          <option key={String(o.value)} value={String(o.value)}>
            {o.label}
          </option>
        ))}
      </select>
    </label>
  );
}

// The row of choice chips above a daily page (period, N, leverage, window …): one is chosen,
// drawn in the accent colour. The row stays visible whatever the page body shows.
import type { ReactNode } from "react";

export interface DailyChipOption<V> {
  value: V;
  label: string;
}

export interface DailyChipsProps<V> {
  value: V;
  options: readonly DailyChipOption<V>[];
  onChange: (value: V) => void;
  /** Shown before the chips (an icon or a label). */
  prefix?: ReactNode;
  /** Shown after the chips (a unit). */
  suffix?: ReactNode;
  ariaLabel?: string;
  testId?: string;
}

export function DailyChips<V extends string | number>({
  value,
  options,
  onChange,
  prefix,
  suffix,
  ariaLabel,
  testId,
}: DailyChipsProps<V>) {
  return (
    <div
      className="flex flex-wrap items-center gap-2 text-xs"
      role="group"
      aria-label={ariaLabel}
      data-testid={testId}
    >
      {prefix}
      {options.map((o) => {
        const on = o.value === value;
        return (
          <button
            key={String(o.value)}
            type="button"
            aria-pressed={on}
            data-value={o.value}
            className={`rounded-full border px-3 py-1 transition-colors ${
              on
                ? "border-accent bg-accent/15 text-accent"
                : "border-border-subtle text-text-secondary hover:bg-bg-hover"
            }`}
            onClick={() => onChange(o.value)}
          >
            {o.label}
          </button>
        );
      })}
      {suffix}
    </div>
  );
}

/** The bordered strip that holds a daily page's controls. */
export function DailyControlBar({ children }: { children: ReactNode }) {
  return (
    <div
      className="flex flex-wrap items-center gap-3 rounded-lg border border-border-subtle bg-bg-surface p-3"
      data-testid="daily-controls"
    >
      {children}
    </div>
  );
}

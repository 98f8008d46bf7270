// One labelled figure of the calendar's summaries and day dialog.
export function Tile({
  label,
  value,
  className,
  hint,
}: {
  label: string;
  value: string;
  className?: string;
  /** What the figure is taken over, where another page shows one of the same name. */
  hint?: string;
}) {
  return (
    <div className="rounded-lg border border-border-subtle bg-bg-surface p-3">
      <div className="text-xs text-text-muted">{label}</div>
      <div className={`mt-1 font-mono text-base font-semibold ${className ?? ""}`}>{value}</div>
      {hint && <div className="mt-0.5 text-[11px] text-text-muted">{hint}</div>}
    </div>
  );
}

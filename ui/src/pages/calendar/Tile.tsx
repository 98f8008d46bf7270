// One labelled figure of the calendar's summaries and day dialog.
export function Tile({
  label,
  value,
  className,
}: {
  label: string;
  value: string;
  className?: string;
}) {
  return (
    <div className="rounded-lg border border-border-subtle bg-bg-surface p-3">
      <div className="text-xs text-text-muted">{label}</div>
      <div className={`mt-1 font-mono text-base font-semibold ${className ?? ""}`}>{value}</div>
    </div>
  );
}

// The key figures: the first ten, or all of them once expanded.
import { useState } from "react";
import { t } from "../../i18n";
import { toneClass, type KeyFigure } from "./performanceFigures";

export function KeyFigureGrid({ figures }: { figures: KeyFigure[] }) {
  const [showAll, setShowAll] = useState(false);
  const shown = showAll ? figures : figures.slice(0, 10);
  return (
    <section>
      <div
        className="grid grid-cols-2 gap-2 md:grid-cols-3 xl:grid-cols-5"
        data-testid="key-figures"
      >
        {shown.map((f) => (
          <div
            key={f.key}
            className="rounded-lg border border-border-subtle bg-bg-surface p-3"
            title={f.hint}
            data-figure={f.key}
          >
            <div className="text-[11px] text-text-muted">{f.label}</div>
            <div className={`mt-1 font-mono text-base font-semibold ${toneClass(f.tone)}`}>
              {f.value}
            </div>
            {f.hint && (
              <div className="mt-0.5 line-clamp-2 text-[10px] text-text-muted">{f.hint}</div>
            )}
          </div>
        ))}
      </div>
      <button
        type="button"
        className="mt-2 text-xs text-accent"
        onClick={() => setShowAll((v) => !v)}
      >
        {showAll ? t("performance.collapse_kpi") : t("performance.expand_kpi")}
      </button>
    </section>
  );
}

// The panel of plain-language findings under an analysis (Monte Carlo, ruin, what-if, degradation).
import { useTranslation } from "react-i18next";
import {
  CheckCircleIcon,
  InfoIcon,
  ShieldAlertIcon,
  WarningIcon,
} from "../../components/analysis/icons";
import type { Finding } from "./types";

const ICONS = {
  good: CheckCircleIcon,
  info: InfoIcon,
  warn: WarningIcon,
  danger: WarningIcon,
} as const;

/** Findings worth showing: those with both a title and a detail. */
export const shownFindings = (items: readonly Finding[] | null | undefined): Finding[] =>
  (items ?? []).filter((f) => Boolean(f?.title) && Boolean(f?.detail));

export function StrategyDiagnosisPanel({
  items,
}: {
  items: readonly Finding[] | null | undefined;
}) {
  const { t } = useTranslation();
  const shown = shownFindings(items);
  if (shown.length === 0) return null;
  return (
    <section className="kv-diagnosis">
      <h3 className="kv-diagnosis__heading">
        <ShieldAlertIcon className="kv-diagnosis__heading-icon" />
        {t("components.strategy_diagnosis.strategy_diagnosis_result")}
      </h3>
      <div className="kv-diagnosis__grid">
        {shown.map((f, i) => {
          const Glyph = ICONS[f.tone] ?? InfoIcon;
          return (
            <div key={i} className={`kv-diagnosis__item kv-tone-${f.tone}`}>
              <div className="kv-diagnosis__title">
                <Glyph className="kv-diagnosis__icon" />
                <span>{f.title}</span>
              </div>
              <p className="kv-diagnosis__detail">{f.detail}</p>
            </div>
          );
        })}
      </div>
    </section>
  );
}

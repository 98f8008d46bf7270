// The impact label of an economic event: high red, medium amber, low cyan.
import { t } from "../../i18n";
import { impactOf } from "./calendarModel";

const STYLE = {
  high: "bg-red-500/15 text-red-500",
  medium: "bg-amber-500/15 text-amber-600",
  low: "bg-cyan-500/15 text-cyan-600",
} as const;

const LABEL = {
  high: "calendar.impact_high",
  medium: "calendar.impact_medium",
  low: "calendar.impact_low",
} as const;

export function ImpactBadge({ impact }: { impact: string }) {
  const i = impactOf(impact);
  return (
    <span className={`rounded px-1.5 py-0.5 text-[11px] font-medium ${STYLE[i]}`}>
      {t(LABEL[i])}
    </span>
  );
}

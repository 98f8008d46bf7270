// Small pieces the two EA library pages share: badges, stars and the cover.
import { useState } from "react";
import { Star } from "lucide-react";
import { t } from "../../i18n";
import { categoryCode, starRating, text, type Rec } from "./eaModel";

import { formatFixed } from "../../lib/format";
const RISK_TONE: Record<string, string> = {
  low: "bg-emerald-500/15 text-emerald-600",
  medium: "bg-amber-500/15 text-amber-600",
  high: "bg-orange-500/15 text-orange-600",
  extreme: "bg-red-500/15 text-red-600",
};

export function RiskBadge({ level }: { level: string }) {
  const l = level.toLowerCase();
  const known = l in RISK_TONE;
  return (
    <span className={`rounded px-1.5 py-0.5 text-[10px] ${known ? RISK_TONE[l] : "bg-bg-hover"}`}>
      {known ? t(`ea_library.risk.${l}`) : t("ea_library.unrated")}
    </span>
  );
}

const STATUSES = ["publish", "draft", "pending", "private", "future", "cached", "demo"];

/** Whether a status badge shows: always in preview, else for any status but "publish". */
export const showStatus = (status: string, preview: boolean): boolean =>
  preview || (status !== "" && status !== "publish");

export function StatusBadge({ status }: { status: string }) {
  if (!status) return null;
  return (
    <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]" data-status={status}>
      {STATUSES.includes(status) ? t(`ea_library.status.${status}`) : status}
    </span>
  );
}

export function Stars({ ea }: { ea: unknown }) {
  const value = starRating(ea);
  if (value === undefined)
    return <span className="text-xs text-text-muted">{t("ea_library.unrated")}</span>;
  const full = Math.floor(value);
  const half = value - full >= 0.3;
  return (
    <span className="flex items-center gap-0.5 text-xs" aria-label={formatFixed(value, 1)}>
      {[0, 1, 2, 3, 4].map((i) => (
        <Star
          key={i}
          className={`h-3.5 w-3.5 ${i < full || (i === full && half) ? "fill-amber-400 text-amber-400" : "text-text-muted"}`}
          strokeWidth={1.5}
        />
      ))}
      <span className="ml-1 text-text-muted">{formatFixed(value, 1)}</span>
    </span>
  );
}

export function categoryLabel(value: string): string {
  if (!value) return t("ea_library.uncategorized");
  const code = categoryCode(value);
  return code ? t(`ea_library.category.${code}`) : value;
}

export function Cover({ ea, className }: { ea: Rec; className?: string }) {
  const [failed, setFailed] = useState(false);
  const url = text(ea, "coverUrl", "cover_url");
  return (
    <div
      className={`flex items-center justify-center overflow-hidden bg-bg-hover ${className ?? ""}`}
    >
      {url && !failed ? (
        <img
          src={url}
          alt=""
          loading="lazy"
          referrerPolicy="no-referrer"
          className="h-full w-full object-cover"
          onError={() => setFailed(true)}
        />
      ) : (
        <span className="text-xs text-text-muted">
          {t(failed ? "ea_library.cover.failed" : "ea_library.cover.none")}
        </span>
      )}
    </div>
  );
}

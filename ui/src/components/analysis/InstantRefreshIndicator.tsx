// The small sign that cached figures are shown while fresh ones load, or that the refresh failed.
import { useTranslation } from "react-i18next";
import { cx } from "./cx";
import { AlertCircleIcon } from "./icons";

export interface InstantRefreshIndicatorProps {
  refreshing?: boolean;
  error?: string | null;
  showError?: boolean;
  className?: string;
}

export function InstantRefreshIndicator({
  refreshing,
  error,
  showError = false,
  className,
}: InstantRefreshIndicatorProps) {
  const { t } = useTranslation();
  if (error) {
    if (!showError) return null;
    return (
      <span
        className={cx("kv-refresh-pill", className)}
        title={t("components.instant_refresh.refresh_failed_title", { error })}
      >
        <AlertCircleIcon size={12} />
        {t("components.instant_refresh.refresh_failed_short")}
      </span>
    );
  }
  if (!refreshing) return null;
  return (
    <span className={cx("kv-sr-only", className)} role="status" aria-live="polite">
      {t("components.instant_refresh.refreshing_label")}
    </span>
  );
}

import { useState } from "react";
import { useTranslation } from "react-i18next";

/**
 * The brand card's contact QR row. Without a configured image there is nothing to load, so the
 * row is left out rather than claiming a load failure; a failed load shows its notice until the
 * address changes.
 */
export function BrandQr({ src }: { src: string }) {
  const { t } = useTranslation();
  const [failedFor, setFailedFor] = useState<string | null>(null);
  if (!src) return null;
  return (
    <div className="mt-3 flex items-center gap-3 text-sm" data-testid="settings-brand-qr">
      <span>{t("settings.brand.scan_wechat")}</span>
      {failedFor === src ? (
        <span className="text-xs text-text-muted">{t("settings.brand.qr_failed")}</span>
      ) : (
        <img
          src={src}
          alt={t("settings.brand.qr_alt")}
          className="h-20 w-20 rounded bg-white p-1"
          onError={() => setFailedFor(src)}
        />
      )}
    </div>
  );
}

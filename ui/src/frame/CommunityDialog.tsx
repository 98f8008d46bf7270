// The community dialog of the frame: the maker's site and QR code, closed by Escape or a click
// outside.
import { useEffect, useMemo } from "react";
import { createPortal } from "react-dom";
import { MessageCircle, X } from "lucide-react";
import { builtinBrand } from "./brand";
import { t } from "../i18n";

export function CommunityDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const brand = useMemo(() => (open ? builtinBrand() : null), [open]);
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => e.key === "Escape" && onClose();
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open, onClose]);
  if (!open || !brand) return null;
  return createPortal(
    <div
      className="fixed inset-0 z-[500] flex items-center justify-center bg-black/50 backdrop-blur-sm"
      onMouseDown={onClose}
    >
      <div
        className="relative w-[320px] rounded-xl border border-border-subtle bg-bg-elevated p-5 text-center shadow-lg"
        onMouseDown={(e) => e.stopPropagation()}
      >
        <button
          type="button"
          className="absolute top-2 right-2 rounded p-1 hover:bg-bg-hover"
          aria-label={t("common.close")}
          onClick={onClose}
        >
          <X className="h-4 w-4" />
        </button>
        <MessageCircle className="mx-auto h-6 w-6 text-accent" />
        <div className="mt-2 text-sm font-semibold">{brand.qrLabel}</div>
        <div className="text-xs text-text-muted">{brand.siteName}</div>
        <div className="mx-auto mt-3 flex h-48 w-48 items-center justify-center">
          {brand.qrCodeUrl ? (
            <img
              src={brand.qrCodeUrl}
              alt={t("components.wechat_qr.qr_alt")}
              className="h-48 w-48 bg-white"
            />
          ) : (
            <div className="flex h-48 w-48 flex-col items-center justify-center rounded-lg border border-dashed border-border-default text-xs text-text-muted">
              <span>{t("components.wechat_qr.missing_line1")}</span>
              <span>{t("components.wechat_qr.missing_line2")}</span>
            </div>
          )}
        </div>
        <div className="mt-2 text-xs text-text-muted">{t("components.wechat_qr.scan_hint")}</div>
      </div>
    </div>,
    document.body,
  );
}

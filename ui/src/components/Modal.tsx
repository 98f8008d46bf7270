import { useEffect, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { X } from "lucide-react";
import { t } from "../i18n";

const widths = { sm: 420, md: 600, lg: 700, xl: 900 };

export function Modal(props: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  description?: ReactNode;
  size?: keyof typeof widths;
  footer?: ReactNode;
  children?: ReactNode;
}) {
  const { open, onOpenChange } = props;
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => e.key === "Escape" && onOpenChange(false);
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open, onOpenChange]);
  if (!open) return null;
  return createPortal(
    <div
      className="fixed inset-0 z-[500] flex items-center justify-center bg-black/50"
      onMouseDown={() => onOpenChange(false)}
    >
      <div
        role="dialog"
        aria-modal="true"
        className="z-[501] flex max-h-[85vh] max-w-[90vw] flex-col rounded-xl border border-border-subtle bg-bg-elevated shadow-lg"
        style={{ width: widths[props.size ?? "md"] }}
        onMouseDown={(e) => e.stopPropagation()}
      >
        <div className="flex items-start justify-between gap-3 border-b border-border-subtle px-5 py-4">
          <div>
            <h2 className="text-base font-semibold">{props.title}</h2>
            {props.description && (
              <p className="mt-1 text-xs text-text-muted">{props.description}</p>
            )}
          </div>
          <button
            type="button"
            aria-label={t("components.modal.close")}
            className="rounded p-1 hover:bg-bg-hover"
            onClick={() => onOpenChange(false)}
          >
            <X className="h-4 w-4" />
          </button>
        </div>
        <div className="overflow-auto px-5 py-4">{props.children}</div>
        {props.footer && (
          <div className="flex justify-end gap-2 border-t border-border-subtle px-5 py-3">
            {props.footer}
          </div>
        )}
      </div>
    </div>,
    document.body,
  );
}

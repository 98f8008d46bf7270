// The page kit's dialog, so every dialog has the same frame, sizes and closing rules.
import { useEffect, useId, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useTranslation } from "react-i18next";
import { CloseIcon } from "./icons";

export interface ModalProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  description?: ReactNode;
  size?: "sm" | "md" | "lg" | "xl";
  footer?: ReactNode;
  children?: ReactNode;
}

/** A centred dialog; it only closes when its owner sets `open` to false. */
export function Modal({
  open,
  onOpenChange,
  title,
  description,
  size = "md",
  footer,
  children,
}: ModalProps) {
  const { t } = useTranslation();
  const titleId = useId();
  const descId = useId();
  const panel = useRef<HTMLDivElement>(null);
  const onChange = useRef(onOpenChange);
  onChange.current = onOpenChange;

  useEffect(() => {
    if (!open) return;
    const previous = document.activeElement as HTMLElement | null;
    panel.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        e.stopPropagation();
        onChange.current(false);
      }
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      previous?.focus?.();
    };
  }, [open]);

  if (!open) return null;
  return createPortal(
    <div
      className="kv-modal-overlay"
      onMouseDown={(e) => e.target === e.currentTarget && onOpenChange(false)}
    >
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={description ? descId : undefined}
        tabIndex={-1}
        className={`kv-modal kv-modal--${size}`}
      >
        <header className="kv-modal__header">
          <div>
            <h2 id={titleId} className="kv-modal__title">
              {title}
            </h2>
            {description ? (
              <p id={descId} className="kv-modal__description">
                {description}
              </p>
            ) : null}
          </div>
          <button
            type="button"
            className="kv-modal__close"
            aria-label={t("components.modal.close")}
            title={t("components.modal.close")}
            onClick={() => onOpenChange(false)}
          >
            <CloseIcon />
          </button>
        </header>
        <div className="kv-modal__body">{children}</div>
        {footer ? <footer className="kv-modal__footer">{footer}</footer> : null}
      </div>
    </div>,
    document.body,
  );
}

// One confirmation dialog for the whole app: `useConfirm()` asks and answers a promise, so pages
// need no dialog state of their own.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useRef,
  useState,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { AlertTriangle } from "lucide-react";
import { Button } from "../components/analysis";
import { t } from "../i18n";

export interface ConfirmOptions {
  title: ReactNode;
  description?: ReactNode;
  confirmText?: string;
  cancelText?: string;
  variant?: "danger";
}

type ConfirmFn = (o: ConfirmOptions) => Promise<boolean>;
const ConfirmContext = createContext<ConfirmFn | null>(null);

export function useConfirm(): ConfirmFn {
  const fn = useContext(ConfirmContext);
  if (!fn) throw new Error("useConfirm must be used within ConfirmProvider");
  return fn;
}

export function ConfirmProvider({ children }: { children: ReactNode }) {
  const [request, setRequest] = useState<
    (ConfirmOptions & { resolve: (v: boolean) => void }) | null
  >(null);
  const confirmRef = useRef<HTMLButtonElement>(null);
  const confirm = useCallback<ConfirmFn>(
    (o) =>
      new Promise<boolean>((resolve) => {
        setRequest((prev) => {
          prev?.resolve(false);
          return { ...o, resolve };
        });
      }),
    [],
  );
  const settle = (v: boolean) => {
    request?.resolve(v);
    setRequest(null);
  };
  useEffect(() => {
    if (!request) return;
    confirmRef.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        request.resolve(false);
        setRequest(null);
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [request]);
  return (
    <ConfirmContext.Provider value={confirm}>
      {children}
      {request &&
        createPortal(
          <div
            className="fixed inset-0 z-[550] flex items-center justify-center bg-black/50"
            onMouseDown={() => settle(false)}
          >
            <div
              role="alertdialog"
              aria-modal="true"
              className="w-[420px] max-w-[90vw] rounded-xl border border-border-subtle bg-bg-elevated p-5 shadow-lg"
              onMouseDown={(e) => e.stopPropagation()}
            >
              <div className="flex items-start gap-3">
                {request.variant === "danger" && (
                  <AlertTriangle className="mt-0.5 h-5 w-5 shrink-0 text-danger" />
                )}
                <div>
                  <h2 className="text-base font-semibold">{request.title}</h2>
                  {request.description && (
                    <p className="mt-2 text-[13px] whitespace-pre-line text-text-secondary">
                      {request.description}
                    </p>
                  )}
                </div>
              </div>
              <div className="mt-5 flex justify-end gap-2">
                <Button variant="outline" onClick={() => settle(false)}>
                  {request.cancelText ?? t("components.confirm.cancel")}
                </Button>
                <Button
                  ref={confirmRef}
                  variant={request.variant === "danger" ? "destructive" : "default"}
                  onClick={() => settle(true)}
                >
                  {request.confirmText ?? t("components.confirm.confirm")}
                </Button>
              </div>
            </div>
          </div>,
          document.body,
        )}
    </ConfirmContext.Provider>
  );
}

// The card shown while the engine starts or downloads, or when it failed, with its progress.
import { AlertTriangle, LoaderCircle, RotateCw } from "lucide-react";
import type { SidecarProgress } from "../stores/types";
import { t } from "../i18n";

export function gateTitle(isError: boolean, progress: SidecarProgress | null): string {
  if (isError) return t("components.engine_gate.title_error");
  if (progress?.phase === "verifying") return t("components.engine_gate.title_verifying");
  if (progress?.phase === "installing") return t("components.engine_gate.title_installing");
  return t("components.engine_gate.title_preparing");
}

export function EngineGateCard(props: {
  visible: boolean;
  isError: boolean;
  progress: SidecarProgress | null;
  error: string | null;
  onRetry: () => void;
}) {
  const { visible, isError, progress, error, onRetry } = props;
  if (!visible) return null;
  const pct = progress && progress.total !== 0 ? Math.round(progress.progress * 100) : 0;
  const showBar = !isError && !!progress && progress.total !== 0;
  const desc = isError
    ? error || t("components.engine_gate.desc_error")
    : progress?.message || t("components.engine_gate.desc_normal");
  return (
    <div
      className="pointer-events-none fixed right-4 bottom-12 z-[450] w-[360px] max-w-[calc(100vw-2rem)]"
      data-testid="engine-gate"
    >
      <div className="pointer-events-auto flex gap-3 rounded-xl border border-border-subtle bg-bg-elevated p-4 shadow-lg">
        {isError ? (
          <AlertTriangle className="h-5 w-5 shrink-0 text-danger" />
        ) : (
          <LoaderCircle className="h-5 w-5 shrink-0 animate-spin text-accent" />
        )}
        <div className="min-w-0 flex-1">
          <div className="flex items-center justify-between gap-2 text-[13px] font-semibold">
            <span>{gateTitle(isError, progress)}</span>
            {showBar && <span className="font-mono text-xs">{pct}%</span>}
          </div>
          <p className="mt-1 line-clamp-2 text-xs text-text-muted">{desc}</p>
          {showBar && (
            <div className="mt-2 h-1 overflow-hidden rounded bg-bg-hover">
              <div className="h-full bg-accent" style={{ width: `${pct}%` }} />
            </div>
          )}
          {isError && (
            <button
              type="button"
              onClick={onRetry}
              className="mt-2 inline-flex items-center gap-1 rounded-md bg-accent px-2.5 py-1 text-xs text-white hover:bg-accent-hover"
            >
              <RotateCw className="h-3 w-3" />
              {t("components.engine_gate.retry_download")}
            </button>
          )}
        </div>
      </div>
    </div>
  );
}

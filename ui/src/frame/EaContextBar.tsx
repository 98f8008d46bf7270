// The bar shown while a page reads an EA library run: which EA and run, and the way back to it.
import { useNavigate } from "react-router-dom";
import { ArrowLeft, X } from "lucide-react";
import { useAppStore } from "../stores/appStore";
import { t } from "../i18n";

export function EaContextBar() {
  const ctx = useAppStore((s) => s.eaContext);
  const navigate = useNavigate();
  if (!ctx) return null;
  return (
    <div className="flex h-9 shrink-0 items-center gap-2 border-b border-border-subtle bg-bg-surface px-4 text-xs">
      <button
        type="button"
        className="flex items-center gap-1 text-accent"
        onClick={() =>
          navigate(`/ea-library/${encodeURIComponent(ctx.eaId)}${ctx.preview ? "?preview=1" : ""}`)
        }
      >
        <ArrowLeft className="h-3.5 w-3.5" />
        {t("ea.context.back")}
      </button>
      <span className="font-bold">{ctx.eaName}</span>
      <span className="text-text-muted">/</span>
      <span>{ctx.runTitle}</span>
      {ctx.symbol && <span className="text-text-muted">· {ctx.symbol}</span>}
      {ctx.timeframe && <span className="text-text-muted">· {ctx.timeframe}</span>}
      <span className="flex-1" />
      <button
        type="button"
        title={t("ea.context.close")}
        aria-label={t("ea.context.close")}
        className="rounded p-1 hover:bg-bg-hover"
        onClick={() => useAppStore.getState().setEaContext(null)}
      >
        <X className="h-3.5 w-3.5" />
      </button>
    </div>
  );
}

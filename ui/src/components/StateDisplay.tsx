import type { ReactNode } from "react";
import { AlertTriangle, FolderInput, Inbox, LoaderCircle } from "lucide-react";
import { t } from "../i18n";

type Variant = "empty" | "loading" | "error" | "no-account";

export interface StateDisplayProps {
  variant?: Variant;
  title?: ReactNode;
  description?: ReactNode;
  height?: number;
  icon?: ReactNode;
  action?: ReactNode;
  className?: string;
}

const badge: Record<Variant, string> = {
  empty: "bg-bg-elevated text-text-muted",
  loading: "bg-accent/10 text-accent",
  error: "bg-danger/10 text-danger",
  "no-account": "bg-accent/10 text-accent",
};

function VariantIcon({ variant }: { variant: Variant }) {
  if (variant === "loading") return <LoaderCircle className="h-5 w-5 animate-spin" />;
  if (variant === "error") return <AlertTriangle className="h-5 w-5" />;
  if (variant === "no-account") return <FolderInput className="h-5 w-5" />;
  return <Inbox className="h-5 w-5" />;
}

export function StateDisplay({
  variant = "empty",
  title,
  description,
  height = 240,
  icon,
  action,
  className = "",
}: StateDisplayProps) {
  return (
    <div
      className={`flex flex-col items-center justify-center gap-2 rounded-lg border border-border-subtle bg-bg-surface p-6 text-center ${className}`}
      style={{ minHeight: height }}
      role={variant === "error" ? "alert" : undefined}
    >
      <div className={`flex h-12 w-12 items-center justify-center rounded-full ${badge[variant]}`}>
        {icon ?? <VariantIcon variant={variant} />}
      </div>
      {title !== undefined && (
        <div className="text-[13px] font-medium text-text-primary">{title}</div>
      )}
      {description !== undefined && (
        <div className="max-w-[420px] text-xs whitespace-pre-line text-text-muted">
          {description}
        </div>
      )}
      {action && <div className="mt-2 flex flex-wrap justify-center gap-2">{action}</div>}
    </div>
  );
}

type Wrapper = Omit<StateDisplayProps, "variant">;

export const LoadingState = ({ text, ...p }: Wrapper & { text?: ReactNode }) => (
  <StateDisplay
    variant="loading"
    title={text ?? p.title ?? t("components.state_display.loading")}
    {...p}
  />
);
export const EmptyState = (p: Wrapper) => (
  <StateDisplay
    variant="empty"
    {...p}
    title={p.title ?? t("components.state_display.empty_title")}
  />
);
export const NoAccountState = (p: Wrapper) => (
  <StateDisplay
    variant="no-account"
    {...p}
    title={t("components.state_display.no_account_title")}
    description={p.description ?? t("components.state_display.no_account_desc")}
  />
);
export const ErrorState = (p: Wrapper) => (
  <StateDisplay
    variant="error"
    {...p}
    title={p.title ?? t("components.state_display.error_title")}
  />
);

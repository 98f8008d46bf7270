// The empty, loading, error and no-account states every page shows in place of its figures.
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cx } from "./cx";
import { FolderArrowIcon, InboxIcon, LoaderIcon, WarningIcon } from "./icons";

export type StateVariant = "empty" | "loading" | "error" | "no-account";

export interface StateDisplayProps {
  variant?: StateVariant;
  title?: ReactNode;
  description?: ReactNode;
  height?: number;
  icon?: ReactNode;
  action?: ReactNode;
  className?: string;
}

const ICONS: Record<StateVariant, () => ReactNode> = {
  empty: () => <InboxIcon size={22} />,
  loading: () => <LoaderIcon size={22} className="kv-spin" />,
  error: () => <WarningIcon size={22} />,
  "no-account": () => <FolderArrowIcon size={22} />,
};

export function StateDisplay({
  variant = "empty",
  title,
  description,
  height = 240,
  icon,
  action,
  className,
}: StateDisplayProps) {
  return (
    <div
      className={cx("kv-state", `kv-state--${variant}`, className)}
      style={{ minHeight: height }}
      role={variant === "loading" ? "status" : variant === "error" ? "alert" : undefined}
    >
      <div className="kv-state__badge">{icon ?? ICONS[variant]()}</div>
      {title ? <div className="kv-state__title">{title}</div> : null}
      {description ? <div className="kv-state__description">{description}</div> : null}
      {action ? <div className="kv-state__action">{action}</div> : null}
    </div>
  );
}

type WrapperProps = Omit<StateDisplayProps, "variant">;

export function LoadingState({ text, ...rest }: WrapperProps & { text?: ReactNode }) {
  const { t } = useTranslation();
  return (
    <StateDisplay
      variant="loading"
      {...rest}
      title={text ?? rest.title ?? t("components.state_display.loading")}
    />
  );
}

export function EmptyState(props: WrapperProps) {
  const { t } = useTranslation();
  return (
    <StateDisplay
      variant="empty"
      {...props}
      title={props.title ?? t("components.state_display.empty_title")}
    />
  );
}

export function NoAccountState(props: WrapperProps) {
  const { t } = useTranslation();
  return (
    <StateDisplay
      variant="no-account"
      {...props}
      title={t("components.state_display.no_account_title")}
      description={props.description ?? t("components.state_display.no_account_desc")}
    />
  );
}

export function ErrorState(props: WrapperProps) {
  const { t } = useTranslation();
  return (
    <StateDisplay
      variant="error"
      {...props}
      title={props.title ?? t("components.state_display.error_title")}
    />
  );
}

// The heading of a page: its title, badge, description and actions in one layout.
import type { ReactNode } from "react";
import { cx } from "./cx";

export interface PageHeaderProps {
  title: ReactNode;
  badge?: ReactNode;
  description?: ReactNode;
  actions?: ReactNode;
  className?: string;
}

export function PageHeader({ title, badge, description, actions, className }: PageHeaderProps) {
  return (
    <div className={cx("kv-page-header", className)}>
      <div className="kv-page-header__text">
        <div className="kv-page-header__title-row">
          <h1 className="kv-page-header__title">{title}</h1>
          {badge}
        </div>
        {description ? <p className="kv-page-header__description">{description}</p> : null}
      </div>
      {actions ? <div className="kv-page-header__actions">{actions}</div> : null}
    </div>
  );
}

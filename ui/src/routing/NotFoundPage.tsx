// A path that names no page: the frame stays, with a way back to the dashboard.
import { Link, useLocation } from "react-router-dom";
import { EmptyState } from "../components/analysis";
import { t } from "../i18n";

export function NotFoundPage() {
  const { pathname } = useLocation();
  return (
    <div data-testid="not-found">
      <EmptyState
        title={t("components.state_display.not_found_title")}
        description={t("components.state_display.not_found_desc", { path: pathname })}
        height={320}
        action={
          <Link to="/" className="text-sm text-accent hover:underline">
            {t("nav.dashboard")}
          </Link>
        }
      />
    </div>
  );
}

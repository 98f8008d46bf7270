// Keeps a page's render failure inside its content area, with a retry, instead of blanking the
// frame.
import { Component, type ErrorInfo, type ReactNode } from "react";
import { AlertTriangle } from "lucide-react";
import { Button } from "../components/analysis";
import { t } from "../i18n";

export class ErrorBoundary extends Component<{ children: ReactNode }, { error: Error | null }> {
  state = { error: null as Error | null };

  static getDerivedStateFromError(error: Error) {
    return { error };
  }

  componentDidCatch(error: Error, info: ErrorInfo) {
    console.error("[ErrorBoundary]", error, info.componentStack);
  }

  render() {
    if (!this.state.error) return this.props.children;
    return (
      <div className="flex h-64 flex-col items-center justify-center gap-2 text-center">
        <AlertTriangle className="h-8 w-8 text-warning" />
        <div className="text-sm font-semibold">{t("components.error_boundary.page_failed")}</div>
        <div className="max-w-md text-xs text-text-muted">
          {this.state.error.message || t("components.error_boundary.unknown_error")}
        </div>
        <Button size="sm" onClick={() => this.setState({ error: null })}>
          {t("components.error_boundary.retry")}
        </Button>
      </div>
    );
  }
}

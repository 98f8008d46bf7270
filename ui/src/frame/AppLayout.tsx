import { useEffect } from "react";
import { useLocation } from "react-router-dom";
import { WindowTitleBar } from "./WindowTitleBar";
import { Sidebar } from "./Sidebar";
import { StatusBar } from "./StatusBar";
import { EaContextBar } from "./EaContextBar";
import { ErrorBoundary } from "./ErrorBoundary";
import { BackendLostNotice } from "./BackendLostNotice";
import { RouteKeepAlive } from "../routing/RouteKeepAlive";
import { startupWarmup } from "../routing/preload";
import { useAppStore } from "../stores/appStore";

export function AppLayout() {
  const { pathname } = useLocation();
  const hasEa = useAppStore((s) => s.eaContext !== null);
  useEffect(() => startupWarmup(), []);
  return (
    <div className="flex h-dvh w-screen flex-col overflow-hidden">
      <WindowTitleBar />
      <div className="flex min-h-0 flex-1">
        <Sidebar />
        <div className="flex min-w-0 flex-1 flex-col">
          <BackendLostNotice />
          {hasEa && pathname.startsWith("/analysis") && <EaContextBar />}
          <main className="min-h-0 flex-1 overflow-auto p-4">
            <ErrorBoundary>
              <RouteKeepAlive />
            </ErrorBoundary>
          </main>
          <StatusBar />
        </div>
      </div>
    </div>
  );
}

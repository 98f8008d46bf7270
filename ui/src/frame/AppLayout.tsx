// The application's frame around every page: title bar, sidebar, top bar and status bar, with the
// page drawn only once the frame has been painted.
import { useEffect, useState, type ReactNode } from "react";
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

// True once the frame has been painted: the page inside it (the dashboard with its stored
// figures, or a page's chunk) is drawn in the next task instead of holding the first frame back.
// A timer stands in when no frame comes (a hidden window).
function useFramePainted(): boolean {
  const [painted, setPainted] = useState(false);
  useEffect(() => {
    if (painted) return;
    const done = () => setPainted(true);
    const frame = requestAnimationFrame(() => setTimeout(done, 0));
    const timer = setTimeout(done, 100);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [painted]);
  return painted;
}

// `placeholder` stands in the content area until the frame has been painted; the entry page's
// prerendered frame puts the dashboard's loading shape there.
export function AppLayout({
  placeholder = <div aria-busy="true" style={{ height: "16rem" }} />,
}: {
  placeholder?: ReactNode;
}) {
  const { pathname } = useLocation();
  const hasEa = useAppStore((s) => s.eaContext !== null);
  const painted = useFramePainted();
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
            <ErrorBoundary>{painted ? <RouteKeepAlive /> : placeholder}</ErrorBoundary>
          </main>
          <StatusBar />
        </div>
      </div>
    </div>
  );
}

import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { RouterProvider } from "react-router-dom";
import { Toaster } from "sonner";
import { ConfirmProvider } from "../frame/ConfirmProvider";
import { createAppRouter } from "../routing/router";
import { EngineGateCard } from "./EngineGateCard";
import {
  handleSidecarProgress,
  handleSidecarStatus,
  handleSystemReady,
  onGateChange,
  runStartupSequence,
} from "./sequence";
import { EVENTS, applyTaskEvent, onBackendEvent } from "../events/backendEvents";
import { useAppStore } from "../stores/appStore";
import { useAuthStore } from "../stores/authStore";
import { prefetchAfterReady } from "../warmup/packs";
import { UpdateMonitor } from "../update/UpdateMonitor";

export function AppRoot() {
  const { t } = useTranslation();
  const router = useMemo(() => createAppRouter(), []);
  const [gate, setGateState] = useState(false);
  const theme = useAppStore((s) => s.theme);
  const status = useAppStore((s) => s.sidecarStatus);
  const progress = useAppStore((s) => s.sidecarProgress);
  const error = useAppStore((s) => s.sidecarError);
  const accountId = useAppStore((s) => s.activeAccountId);
  const projectId = useAppStore((s) => s.activeProject?.id ?? null);

  useEffect(() => onGateChange(setGateState), []);
  useEffect(() => useAppStore.getState().setTheme(theme), [theme]);

  useEffect(() => {
    if (status !== "ready" || (!accountId && !projectId)) return;
    const timer = window.setTimeout(prefetchAfterReady, 2000);
    return () => window.clearTimeout(timer);
  }, [status, accountId, projectId]);

  useEffect(() => {
    const auth = useAuthStore.getState();
    if (!auth.bootstrapped) auth.refresh().catch(() => undefined);
    let torn = false;
    const offs: (() => void)[] = [];
    const subs: [string, (p: unknown) => void][] = [
      [EVENTS.SIDECAR_PROGRESS, handleSidecarProgress],
      [EVENTS.SIDECAR_STATUS, handleSidecarStatus],
      [EVENTS.SYSTEM_READY, handleSystemReady],
      [EVENTS.TASK_PROGRESS, (p) => applyTaskEvent(EVENTS.TASK_PROGRESS, p)],
      [EVENTS.TASK_COMPLETED, (p) => applyTaskEvent(EVENTS.TASK_COMPLETED, p)],
      [EVENTS.TASK_FAILED, (p) => applyTaskEvent(EVENTS.TASK_FAILED, p)],
    ];
    (async () => {
      for (const [name, handler] of subs) {
        try {
          const off = await onBackendEvent(name, handler);
          if (torn) {
            off();
            return;
          }
          offs.push(off);
        } catch {
          break;
        }
      }
      if (!torn) await runStartupSequence();
    })();
    return () => {
      torn = true;
      offs.forEach((off) => off());
    };
  }, []);

  return (
    <ConfirmProvider>
      <RouterProvider router={router} />
      <EngineGateCard
        visible={gate || status === "error"}
        isError={status === "error"}
        progress={progress}
        error={error}
        onRetry={() => void runStartupSequence()}
      />
      <UpdateMonitor />
      <Toaster
        position="bottom-right"
        containerAriaLabel={t("app.notifications")}
        visibleToasts={3}
        closeButton
        richColors
        duration={4000}
        toastOptions={{
          style: {
            background: "var(--bg-elevated)",
            borderColor: "var(--border-default)",
            color: "var(--text-primary)",
          },
        }}
      />
    </ConfirmProvider>
  );
}

// The application's root: the router, the theme, the engine gate while the engine starts, and
// the notices told once wherever the user is.
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { RouterProvider } from "react-router-dom";
import { Toaster, toast } from "sonner";
import { ConfirmProvider } from "../frame/ConfirmProvider";
import { createAppRouter } from "../routing/router";
import { EngineGateCard } from "./EngineGateCard";
import { takeEarlyListener } from "./earlyStart";
import {
  handleSidecarProgress,
  handleSidecarStatus,
  handleSystemReady,
  onGateChange,
  runStartupSequence,
  subscribeAndStart,
} from "./sequence";
import { EVENTS, applyTaskEvent, onBackendEvent } from "../events/backendEvents";
import { useAppStore } from "../stores/appStore";
import { useAuthStore } from "../stores/authStore";
import { protectionNoticeText } from "../stores/protectionNotices";
import { t } from "../i18n";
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
  // A repair of the data protection is told once wherever the user is; the account card keeps it
  // until dismissed.
  useEffect(
    () =>
      useAuthStore.subscribe((now, before) => {
        for (const n of now.notices.slice(before.notices.length))
          toast.warning(protectionNoticeText(n, t), { duration: 20_000 });
      }),
    [],
  );
  useEffect(() => useAppStore.getState().setTheme(theme), [theme]);

  useEffect(() => {
    if (status !== "ready" || (!accountId && !projectId)) return;
    const timer = window.setTimeout(prefetchAfterReady, 2000);
    return () => window.clearTimeout(timer);
  }, [status, accountId, projectId]);

  useEffect(() => {
    const auth = useAuthStore.getState();
    if (!auth.bootstrapped) auth.refresh().catch(() => undefined);
    return subscribeAndStart(
      [
        { name: EVENTS.SIDECAR_PROGRESS, handler: handleSidecarProgress, beforeEngine: true },
        { name: EVENTS.SIDECAR_STATUS, handler: handleSidecarStatus, beforeEngine: true },
        { name: EVENTS.SYSTEM_READY, handler: handleSystemReady },
        ...[EVENTS.TASK_PROGRESS, EVENTS.TASK_COMPLETED, EVENTS.TASK_FAILED].map((name) => ({
          name,
          handler: (p: unknown) => applyTaskEvent(name, p),
        })),
      ],
      (name, handler) => takeEarlyListener(name, handler) ?? onBackendEvent(name, handler),
      runStartupSequence,
    );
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

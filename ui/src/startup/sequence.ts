// What the page does once at start: the engine gate, the accounts, the active project and the
// first warm-ups, each retried or left so the page still opens.
import { toast } from "sonner";
import { commandApi } from "../api/commandApi";
import { errorText } from "../errors/errorText";
import { projectFromRow, useAppStore } from "../stores/appStore";
import { useAccountsStore } from "../stores/accountsStore";
import { t } from "../i18n";
import { markStart } from "../lib/startMarks";
import { handOverHeldEvents, takeEarlyEngineStart } from "./earlyStart";
import type { AccountRow } from "../stores/types";

// The gate flag raises the engine card while a download runs or the engine failed.
let gateListener: (v: boolean) => void = () => undefined;
export function onGateChange(fn: (v: boolean) => void): void {
  gateListener = fn;
}
export const setGate = (v: boolean) => gateListener(v);

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export async function loadAccounts(): Promise<void> {
  let list = (await commandApi.listAccountsLocal(false, false)) as AccountRow[];
  if (!Array.isArray(list)) list = [];
  const activeId = useAppStore.getState().activeAccountId;
  if (activeId && !list.some((r) => r.id === activeId)) {
    let all: AccountRow[] = list;
    try {
      const r = (await commandApi.listAccountsLocal(false, true)) as AccountRow[];
      if (Array.isArray(r)) all = r;
    } catch {
      all = list;
    }
    const lib = all.find((r) => r.id === activeId && r.source_type === "ea_library");
    if (lib) list = [...list, lib];
  }
  useAccountsStore.getState().setAccounts(list);
  const app = useAppStore.getState();
  if (activeId && !list.some((r) => r.id === activeId)) app.setActiveAccountId(null);
  else if (!activeId && list.length === 1) app.setActiveAccountId(list[0].id);
}

export async function reconcileActiveProject(): Promise<void> {
  const project = useAppStore.getState().activeProject;
  if (!project) return;
  const rows = (await commandApi.listProjects()) as Record<string, unknown>[];
  const row = Array.isArray(rows) ? rows.find((r) => r.id === project.id) : undefined;
  const current = useAppStore.getState().activeProject;
  if (!row) {
    if (current?.id === project.id) useAppStore.getState().setActiveProject(null);
    return;
  }
  const rebuilt = projectFromRow(row);
  if (current?.id === project.id && JSON.stringify(current) !== JSON.stringify(rebuilt))
    useAppStore.getState().setActiveProject(rebuilt);
}

// Lists the accounts, up to three tries; never rejects.
async function loadAccountsRetrying(): Promise<{ loaded: boolean; last: unknown }> {
  let last: unknown = null;
  for (let attempt = 0; attempt < 3; attempt++) {
    try {
      await loadAccounts();
      return { loaded: true, last };
    } catch (err) {
      last = err;
      await sleep(120);
    }
  }
  return { loaded: false, last };
}

/**
 * Starts the engine and lists the accounts. The account list is read from the workspace file
 * without the engine, so it is asked for at once, beside the engine's start; `engineHeard`
 * settles once the page listens to the engine's progress and status (a download's progress
 * would be missed before), and only the engine's start waits for it. The first run takes the
 * start the entry asked for (after its own listeners were in place) instead of a new one.
 */
export async function runStartupSequence(
  engineHeard: Promise<unknown> = Promise.resolve(),
): Promise<void> {
  const app = useAppStore.getState();
  app.setSidecarStatus("starting");
  app.setSidecarError(null);
  app.setSidecarProgress(null);
  setGate(false);
  handOverHeldEvents();
  const early = takeEarlyEngineStart();
  const accounts = loadAccountsRetrying();
  try {
    // The entry's start waited for its own listeners.
    await (early ?? engineHeard.then(() => commandApi.ensureSidecarReady()));
  } catch (err) {
    const text = errorText(err);
    app.setSidecarError(text);
    setGate(true);
    app.setSidecarStatus("error");
    toast.error(text);
    return;
  }
  app.setSidecarProgress({
    phase: "ready",
    done: 1,
    total: 1,
    progress: 1,
    bytesPerSecond: null,
    message: t("app.sidecar_ready"),
  });
  setGate(false);
  app.setSidecarStatus("ready");
  markStart("engine-ready");
  const { loaded, last } = await accounts;
  if (!loaded) {
    const text = t("app.account_load_failed", { error: errorText(last) });
    app.setSidecarError(text);
    setGate(true);
    app.setSidecarStatus("error");
    toast.error(text);
  }
  try {
    await reconcileActiveProject();
  } catch {
    // the stored project stays as it was
  }
}

export interface BackendSubscription {
  name: string;
  handler: (payload: unknown) => void;
  /** Heard before the engine is asked to start. */
  beforeEngine?: boolean;
}

/**
 * Subscribes to every event at once (they share one stream and do not wait for each other) and
 * runs `start` at once, telling it when those marked `beforeEngine` are in place (failed or
 * not). Returns the teardown, which also unsubscribes what is still arriving.
 */
export function subscribeAndStart(
  subs: readonly BackendSubscription[],
  listen: (name: string, handler: (payload: unknown) => void) => Promise<() => void>,
  start: (engineHeard: Promise<unknown>) => Promise<void>,
): () => void {
  let torn = false;
  const offs: (() => void)[] = [];
  const listening = subs.map((s) =>
    listen(s.name, s.handler).then(
      (off) => {
        if (torn) off();
        else offs.push(off);
      },
      () => undefined,
    ),
  );
  const heard = Promise.all(listening.filter((_, i) => subs[i].beforeEngine));
  // A teardown in the same task (a mount undone at once) starts nothing.
  void Promise.resolve().then(() => (torn ? undefined : start(heard)));
  return () => {
    torn = true;
    offs.forEach((off) => off());
  };
}

const DOWNLOAD_PHASES = new Set(["download_required", "downloading", "verifying", "installing"]);

export function handleSidecarProgress(payload: unknown): void {
  const p = (payload ?? {}) as Record<string, unknown>;
  const phase = String(p.phase ?? "");
  if (DOWNLOAD_PHASES.has(phase)) setGate(true);
  else if (phase === "ready" || phase === "fallback") setGate(false);
  const num = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
  useAppStore.getState().setSidecarProgress({
    phase,
    done: num(p.done),
    total: num(p.total),
    progress: num(p.progress),
    bytesPerSecond: typeof p.bytesPerSecond === "number" ? p.bytesPerSecond : null,
    message: typeof p.message === "string" ? p.message : "",
  });
}

export function handleSidecarStatus(payload: unknown): void {
  const p = (payload ?? {}) as Record<string, unknown>;
  const app = useAppStore.getState();
  const status = p.status;
  if (status === "ready") {
    app.setSidecarError(null);
    setGate(false);
    app.setSidecarStatus("ready");
    markStart("engine-ready");
    loadAccounts().catch(() => undefined);
  } else if (status === "stopped") {
    app.setSidecarStatus("stopped");
  } else if (status === "error" || (status === "crashed" && p.retrying === false)) {
    const message =
      typeof p.message === "string" && p.message !== "" ? p.message : t("app.sidecar_unavailable");
    app.setSidecarError(message);
    setGate(true);
    app.setSidecarStatus("error");
  } else {
    app.setSidecarError(null);
    setGate(false);
    app.setSidecarStatus("starting");
  }
}

export function handleSystemReady(): void {
  if (useAppStore.getState().sidecarStatus === "ready") loadAccounts().catch(() => undefined);
}

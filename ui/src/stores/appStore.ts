// The frame's own state: theme, sidebar, active account and project, engine status, each kept
// across restarts where it should be.
import { create } from "zustand";
import { readJson, readStorage, removeStorage, writeStorage } from "../lib/storage";
import { setPreviewFlagReader } from "../api/client";
import type { ActiveProject, EaContext, SidecarProgress, SidecarStatus, Theme } from "./types";

export const THEME_KEY = "kovra-theme";
export const SIDEBAR_KEY = "kovra-sidebar-expanded";
export const ACTIVE_ACCOUNT_KEY = "kovra-active-account-id";
export const ACTIVE_PROJECT_KEY = "kovra-active-project-v1";

export function parseTheme(value: unknown): Theme | null {
  return value === "light" || value === "dark" || value === "system" ? value : null;
}

export function parseActiveProject(value: unknown): ActiveProject | null {
  if (value === null || typeof value !== "object" || Array.isArray(value)) return null;
  const o = value as Record<string, unknown>;
  if (typeof o.id !== "string" || typeof o.name !== "string") return null;
  const textOrNull = (v: unknown) => (typeof v === "string" ? v : null);
  return {
    id: o.id,
    name: o.name,
    accountIds: Array.isArray(o.accountIds)
      ? o.accountIds.filter((x): x is string => typeof x === "string" && x !== "")
      : [],
    dateFrom: textOrNull(o.dateFrom),
    dateTo: textOrNull(o.dateTo),
    filter:
      o.filter !== null && typeof o.filter === "object" && !Array.isArray(o.filter)
        ? (o.filter as Record<string, unknown>)
        : {},
    baseCurrency: textOrNull(o.baseCurrency),
  };
}

// A project row of the engine as the active project record.
export function projectFromRow(row: Record<string, unknown>): ActiveProject {
  return {
    id: String(row.id),
    name: String(row.name ?? ""),
    accountIds: Array.isArray(row.account_ids) ? row.account_ids.map(String) : [],
    dateFrom: (row.date_from as string | null | undefined) ?? null,
    dateTo: (row.date_to as string | null | undefined) ?? null,
    filter:
      row.filter !== null && typeof row.filter === "object" && !Array.isArray(row.filter)
        ? (row.filter as Record<string, unknown>)
        : {},
    baseCurrency: (row.base_currency as string | null | undefined) ?? null,
  };
}

const prefersDark = () => {
  try {
    return window.matchMedia("(prefers-color-scheme: dark)").matches;
  } catch {
    return false;
  }
};

export function resolveTheme(theme: Theme): "light" | "dark" {
  return theme === "system" ? (prefersDark() ? "dark" : "light") : theme;
}

function applyTheme(theme: Theme): void {
  const root = document.documentElement;
  root.classList.remove("dark", "light");
  root.classList.add(resolveTheme(theme));
}

interface AppState {
  theme: Theme;
  sidebarExpanded: boolean;
  sidecarStatus: SidecarStatus;
  sidecarProgress: SidecarProgress | null;
  sidecarError: string | null;
  activeAccountId: string | null;
  activeProject: ActiveProject | null;
  eaContext: EaContext | null;
  setTheme: (theme: Theme) => void;
  toggleSidebar: () => void;
  setSidecarStatus: (s: SidecarStatus) => void;
  setSidecarProgress: (p: Omit<SidecarProgress, "updatedAt"> | null) => void;
  setSidecarError: (e: string | null) => void;
  setActiveAccountId: (id: string | null) => void;
  setActiveProject: (p: ActiveProject | null) => void;
  setEaContext: (c: EaContext | null) => void;
}

const storedAccount = readStorage(ACTIVE_ACCOUNT_KEY);
const storedSidebar = readStorage(SIDEBAR_KEY);

export const useAppStore = create<AppState>((set) => ({
  theme: parseTheme(readStorage(THEME_KEY)) ?? "light",
  sidebarExpanded: storedSidebar === "false" ? false : true,
  sidecarStatus: "starting",
  sidecarProgress: null,
  sidecarError: null,
  activeAccountId: storedAccount && storedAccount.trim() !== "" ? storedAccount : null,
  activeProject: parseActiveProject(readJson(ACTIVE_PROJECT_KEY)),
  eaContext: null,
  setTheme: (theme) => {
    applyTheme(theme);
    writeStorage(THEME_KEY, theme);
    set({ theme });
  },
  toggleSidebar: () =>
    set((s) => {
      writeStorage(SIDEBAR_KEY, s.sidebarExpanded ? "false" : "true");
      return { sidebarExpanded: !s.sidebarExpanded };
    }),
  setSidecarStatus: (sidecarStatus) => set({ sidecarStatus }),
  setSidecarProgress: (p) => set({ sidecarProgress: p ? { ...p, updatedAt: Date.now() } : null }),
  setSidecarError: (sidecarError) => set({ sidecarError }),
  setActiveAccountId: (id) => {
    if (id) writeStorage(ACTIVE_ACCOUNT_KEY, id);
    else removeStorage(ACTIVE_ACCOUNT_KEY);
    set({ activeAccountId: id ? id : null });
  },
  setActiveProject: (p) => {
    if (p) writeStorage(ACTIVE_PROJECT_KEY, JSON.stringify(p));
    else removeStorage(ACTIVE_PROJECT_KEY);
    set({ activeProject: p });
  },
  setEaContext: (eaContext) => set({ eaContext }),
}));

setPreviewFlagReader(() => useAppStore.getState().eaContext?.preview === true);

// While the theme follows the system, a change of the system's preference re-applies it.
try {
  window.matchMedia("(prefers-color-scheme: dark)").addEventListener("change", () => {
    const { theme } = useAppStore.getState();
    if (theme === "system") applyTheme(theme);
  });
} catch {
  // no media queries
}

export const useEngineReady = () => useAppStore((s) => s.sidecarStatus === "ready");

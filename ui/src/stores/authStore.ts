import { create } from "zustand";
import { commandApi } from "../api/commandApi";
import { isBuiltMethod } from "../api/builtCommands";

interface AuthState {
  state: Record<string, unknown> | null;
  bootstrapped: boolean;
  loading: boolean;
  refresh: () => Promise<void>;
  login: (username: string, password: string) => Promise<void>;
  logout: () => Promise<void>;
}

let pendingRefresh: Promise<void> | null = null;

export const useAuthStore = create<AuthState>((set) => {
  const run = async (call: () => Promise<unknown>, markBootstrapped: boolean) => {
    set({ loading: true });
    try {
      const record = (await call()) as Record<string, unknown> | null;
      set({ state: record, bootstrapped: true, loading: false });
    } catch (err) {
      set(markBootstrapped ? { bootstrapped: true, loading: false } : { loading: false });
      throw err;
    }
  };
  return {
    state: null,
    bootstrapped: false,
    loading: false,
    refresh: () => {
      // Without the web account in this build there is no state to read: the store starts
      // signed out instead of asking a command that would only answer "not found".
      if (!isBuiltMethod("authState")) {
        set({ state: null, bootstrapped: true, loading: false });
        return Promise.resolve();
      }
      if (pendingRefresh) return pendingRefresh;
      pendingRefresh = run(() => commandApi.authState(), true).finally(() => {
        pendingRefresh = null;
      });
      return pendingRefresh;
    },
    login: (username, password) => run(() => commandApi.authLogin(username, password), false),
    logout: () => run(() => commandApi.authLogout(), false),
  };
});

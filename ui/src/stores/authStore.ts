// The signed-in state of the account service, and the data-protection notices told once by the back
// end.
import { create } from "zustand";
import { commandApi } from "../api/commandApi";
import { isBuiltMethod } from "../api/builtCommands";
import { noticesOf, type ProtectionNotice } from "./protectionNotices";

interface AuthState {
  state: Record<string, unknown> | null;
  bootstrapped: boolean;
  loading: boolean;
  /** Repairs of the data protection told by the back end once, kept until the user dismisses
   *  them: a later state (a sign-in, a sync) no longer carries them. */
  notices: ProtectionNotice[];
  dismissNotices: () => void;
  refresh: () => Promise<void>;
  login: (username: string, password: string) => Promise<void>;
  logout: () => Promise<void>;
}

let pendingRefresh: Promise<void> | null = null;

export const useAuthStore = create<AuthState>((set, get) => {
  const run = async (call: () => Promise<unknown>, markBootstrapped: boolean) => {
    set({ loading: true });
    try {
      const record = (await call()) as Record<string, unknown> | null;
      const told = noticesOf(record);
      set({
        state: record,
        bootstrapped: true,
        loading: false,
        ...(told.length > 0 ? { notices: [...get().notices, ...told] } : {}),
      });
    } catch (err) {
      set(markBootstrapped ? { bootstrapped: true, loading: false } : { loading: false });
      throw err;
    }
  };
  return {
    state: null,
    bootstrapped: false,
    loading: false,
    notices: [],
    dismissNotices: () => set({ notices: [] }),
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

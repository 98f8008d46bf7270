// What the page knows about its back end: whether the event stream was lost after it had
// opened, and whether a native window hosts the page (null until the shell has answered).
import { create } from "zustand";

export interface ConnectionState {
  backendLost: boolean;
  nativeWindow: boolean | null;
  setBackendLost: (lost: boolean) => void;
  setNativeWindow: (native: boolean) => void;
}

export const useConnectionStore = create<ConnectionState>((set) => ({
  backendLost: false,
  nativeWindow: null,
  setBackendLost: (backendLost) => set({ backendLost }),
  setNativeWindow: (nativeWindow) => set({ nativeWindow }),
}));

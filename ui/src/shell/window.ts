// The native window's operations (controls, exit, opening links), called through the shell.
import { invoke } from "./ipc";

const label = "main";

export const appWindow = {
  minimize: () => invoke("plugin:window|minimize", { label }),
  toggleMaximize: () => invoke("plugin:window|toggle_maximize", { label }),
  close: () => invoke("plugin:window|close", { label }),
  startDragging: () => invoke("plugin:window|start_dragging", { label }),
  isMaximized: () => invoke<boolean>("plugin:window|is_maximized", { label }),
};

// Whether a native window hosts the page: only the window answers is_maximized with a value.
// In a plain browser the shell refuses or answers nothing useful, and the window controls have
// no window to act on.
export function probeNativeWindow(): Promise<boolean> {
  return appWindow.isMaximized().then(
    (v) => typeof v === "boolean",
    () => false,
  );
}

export const exitProcess = (code = 0) => invoke("plugin:process|exit", { code });

export const openExternal = (path: string) => invoke("plugin:shell|open", { path });

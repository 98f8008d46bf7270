import { invoke } from "./ipc";

const label = "main";

export const appWindow = {
  minimize: () => invoke("plugin:window|minimize", { label }),
  toggleMaximize: () => invoke("plugin:window|toggle_maximize", { label }),
  close: () => invoke("plugin:window|close", { label }),
  startDragging: () => invoke("plugin:window|start_dragging", { label }),
};

export const exitProcess = (code = 0) => invoke("plugin:process|exit", { code });

export const openExternal = (path: string) => invoke("plugin:shell|open", { path });

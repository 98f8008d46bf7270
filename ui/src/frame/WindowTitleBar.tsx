// The title bar: a drag area and, only in the native window, its window buttons.
import { useEffect, type MouseEvent } from "react";
import { Minus, Square, X } from "lucide-react";
import { appWindow, exitProcess, probeNativeWindow } from "../shell/window";
import { useAppStore } from "../stores/appStore";
import { useConnectionStore } from "../stores/connectionStore";
import { TopBar } from "./TopBar";
import { t } from "../i18n";

const NO_DRAG = "button, input, select, textarea, a, [role='button'], [data-no-drag]";

function run(name: "minimize" | "toggleMaximize" | "close") {
  appWindow[name]().catch((err) => {
    console.error(`Window action failed: ${name}`, err);
    if (name === "close") exitProcess(0).catch(() => undefined);
  });
}

export function WindowTitleBar() {
  const expanded = useAppStore((s) => s.sidebarExpanded);
  const native = useConnectionStore((s) => s.nativeWindow);
  useEffect(() => {
    let live = true;
    void probeNativeWindow().then((v) => live && useConnectionStore.getState().setNativeWindow(v));
    return () => {
      live = false;
    };
  }, []);
  const onMouseDown = (e: MouseEvent<HTMLDivElement>) => {
    if (native !== true || e.button !== 0 || e.buttons !== 1) return;
    if ((e.target as HTMLElement).closest(NO_DRAG)) return;
    e.preventDefault();
    if (e.detail === 2) run("toggleMaximize");
    else appWindow.startDragging().catch((err) => console.error("Window drag failed", err));
  };
  return (
    <div
      className="flex h-9 w-full shrink-0 items-stretch border-b border-border-subtle bg-bg-surface select-none"
      onMouseDown={onMouseDown}
    >
      <div
        className="flex items-center gap-2 px-3 transition-[width] duration-200"
        style={{ width: expanded ? 184 : 56 }}
      >
        <div className="flex h-7 w-7 items-center justify-center rounded-md bg-accent text-[10px] font-bold text-white">
          EA
        </div>
        {expanded && (
          <span className="truncate text-[13px] font-bold">
            {t("components.window_title_bar.app_name")}
          </span>
        )}
      </div>
      <TopBar />
      {/* In a plain browser there is no window to minimise or close, and closing must never end
          the back end behind the page, so the controls appear only in the native window. */}
      {native === true && (
        <div className="flex" data-no-drag data-testid="window-controls">
          <button
            type="button"
            className="flex w-11 items-center justify-center hover:bg-bg-hover"
            title={t("components.window_title_bar.minimize")}
            aria-label={t("components.window_title_bar.minimize")}
            onClick={() => run("minimize")}
          >
            <Minus className="h-4 w-4" />
          </button>
          <button
            type="button"
            className="flex w-11 items-center justify-center hover:bg-bg-hover"
            title={t("components.window_title_bar.maximize")}
            aria-label={t("components.window_title_bar.maximize")}
            onClick={() => run("toggleMaximize")}
          >
            <Square className="h-3.5 w-3.5" />
          </button>
          <button
            type="button"
            className="flex w-11 items-center justify-center hover:bg-danger hover:text-white"
            title={t("components.window_title_bar.close")}
            aria-label={t("components.window_title_bar.close")}
            onClick={() => run("close")}
          >
            <X className="h-4 w-4" />
          </button>
        </div>
      )}
    </div>
  );
}

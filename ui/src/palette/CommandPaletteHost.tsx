// Loads the palette in the background after start, or at once when the search button asks for it
// to open.
import { lazy, Suspense, useEffect, useState } from "react";
import { usePaletteOpen } from "./paletteOpen";

const loadPalette = () => import("./CommandPalette").then((m) => ({ default: m.CommandPalette }));
const CommandPalette = lazy(loadPalette);

export function CommandPaletteHost() {
  const [loaded, setLoaded] = useState(false);
  const [pendingOpen, setPendingOpen] = useState(false);
  useEffect(() => {
    let done = false;
    const load = () => {
      if (done) return;
      done = true;
      void loadPalette().then(() => setLoaded(true));
    };
    const w = window as Window & {
      requestIdleCallback?: (cb: () => void, o: { timeout: number }) => number;
    };
    if (typeof w.requestIdleCallback === "function") w.requestIdleCallback(load, { timeout: 1600 });
    const timer = window.setTimeout(load, 2200);
    const onPreload = () => {
      setPendingOpen(true);
      load();
    };
    window.addEventListener("kovra:preload-command-palette", onPreload);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener("kovra:preload-command-palette", onPreload);
    };
  }, []);
  // Opening (never toggling) once loaded: a click on the search button always leaves the
  // palette open, whether or not its script had arrived before.
  useEffect(() => {
    if (!loaded || !pendingOpen) return;
    usePaletteOpen.getState().setOpen(true);
    setPendingOpen(false);
  }, [loaded, pendingOpen]);
  if (!loaded) return null;
  return (
    <Suspense fallback={null}>
      <CommandPalette />
    </Suspense>
  );
}

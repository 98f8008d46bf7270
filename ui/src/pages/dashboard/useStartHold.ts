// Kept figures drawn at a start wait for the start's calls: drawing a large kept chart in the
// page's first moments holds back the answers that tell the page the engine is ready.
import { useEffect, useState } from "react";
import { useAppStore } from "../../stores/appStore";

/** The longest kept figures wait for the engine before they are drawn anyway. */
export const START_HOLD_MS = 1000;

/** True while `kept` figures drawn as the page opens wait: until the engine is heard (ready or
 *  failed), at most `START_HOLD_MS`. Once let go they are never held again. */
export function useStartHold(kept: boolean): boolean {
  const starting = useAppStore((s) => s.sidecarStatus === "starting");
  const [held, setHeld] = useState(starting);
  useEffect(() => {
    if (!held) return;
    if (!starting) {
      setHeld(false);
      return;
    }
    const timer = window.setTimeout(() => setHeld(false), START_HOLD_MS);
    return () => window.clearTimeout(timer);
  }, [held, starting]);
  return kept && held;
}

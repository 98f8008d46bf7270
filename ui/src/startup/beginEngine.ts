// Imported by the entry before anything else it runs: the engine's start leaves while the rest of
// the page is still being evaluated.
import { EVENTS } from "../events/eventNames";
import { startEngineEarly } from "./earlyStart";

startEngineEarly([EVENTS.SIDECAR_PROGRESS, EVENTS.SIDECAR_STATUS]);

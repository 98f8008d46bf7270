// The engine's start asked for as the entry script begins to run, before the framework and the
// pages are evaluated: its progress and status are listened to and the readiness command sent
// then, so that their round trips overlap that evaluation instead of following the first render.
// An event stream that opens with the engine already answering settles the start at once. What
// those events bring meanwhile is held, and handed to the page's handlers in order once the start
// sequence has set its first state.
import { listen, openStream } from "../shell/events";
import { invokeCommand } from "../api/client";

type Handler = (payload: unknown) => void;

interface HeldListener {
  handler: Handler | null;
  held: unknown[];
  listening: Promise<() => void>;
}

const listeners = new Map<string, HeldListener>();
const taken: { entry: HeldListener; handler: Handler }[] = [];
let asked = false;
let engineStart: Promise<unknown> | null = null;

/**
 * Listens to `names` and, once they are in place (failed or not), asks the engine to start; the
 * start is settled by that answer, or earlier by a stream opened with the engine answering.
 */
export function startEngineEarly(names: readonly string[]): void {
  if (asked) return;
  asked = true;
  for (const name of names) {
    const entry: HeldListener = { handler: null, held: [], listening: Promise.resolve(() => {}) };
    entry.listening = listen(name, (p) => (entry.handler ? entry.handler(p) : entry.held.push(p)));
    listeners.set(name, entry);
  }
  const heard = [...listeners.values()].map((l) => l.listening.catch(() => undefined));
  const ensured = Promise.all(heard).then(() => invokeCommand("kovra_ensure_sidecar_ready"));
  // An answer after the stream told the engine ready adds nothing; its loss is told by events.
  ensured.catch(() => undefined);
  const toldReady = openStream().then(
    (o) => o.engineReady === true,
    () => false,
  );
  engineStart = new Promise((resolve, reject) => {
    void toldReady.then((ready) => ready && resolve(null));
    ensured.then(resolve, reject);
  });
  // Read by the start sequence, which tells a failure; not an unhandled rejection meanwhile.
  engineStart.catch(() => undefined);
}

/**
 * The listener made at the start for `name`, to call `handler` from `handOverHeldEvents` on;
 * null when there is none or it was taken already.
 */
export function takeEarlyListener(name: string, handler: Handler): Promise<() => void> | null {
  const entry = listeners.get(name);
  if (!entry) return null;
  listeners.delete(name);
  taken.push({ entry, handler });
  return entry.listening;
}

/** Gives each taken listener its handler, after the events it held, in their order. */
export function handOverHeldEvents(): void {
  for (const { entry, handler } of taken.splice(0)) {
    const held = entry.held.splice(0);
    entry.handler = handler;
    held.forEach(handler);
  }
}

/** The engine's start asked for by the entry, once; null afterwards or when none was asked. */
export function takeEarlyEngineStart(): Promise<unknown> | null {
  const start = engineStart;
  engineStart = null;
  return start;
}

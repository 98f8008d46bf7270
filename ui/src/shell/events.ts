// One Server-Sent-Events stream per page; names are registered with plugin:event|listen.
import { invoke } from "./ipc";

type Handler = (payload: unknown) => void;
type StreamWatcher = (open: boolean) => void;
/** What the back end tells in a stream's opening block. */
export interface StreamOpening {
  /** The engine answered when the stream opened. */
  engineReady?: boolean;
}

const streamId = `page-${Math.random().toString(36).slice(2, 12)}`;
let source: EventSource | null = null;
let opened: Promise<StreamOpening> | null = null;
const watchers = new Set<StreamWatcher>();

// Told false when the stream drops after it had opened (the back end has gone) and true when
// it opens again.
export function watchStream(watcher: StreamWatcher): () => void {
  watchers.add(watcher);
  return () => watchers.delete(watcher);
}
const tell = (open: boolean) => watchers.forEach((w) => w(open));

// The stream, opened once; settles with its opening block.
export function openStream(): Promise<StreamOpening> {
  if (opened) return opened;
  opened = new Promise<StreamOpening>((resolve, reject) => {
    const es = new EventSource(`/events?stream=${streamId}`);
    source = es;
    let settled = false;
    let lost = false;
    es.addEventListener("kovra-stream-open", (e) => {
      if (lost) {
        lost = false;
        tell(true);
      }
      settled = true;
      resolve(openingOf((e as MessageEvent).data));
    });
    es.onerror = () => {
      if (settled) {
        if (!lost) {
          lost = true;
          tell(false);
        }
      } else {
        settled = true;
        opened = null;
        source = null;
        es.close();
        reject(new Error("event stream unavailable"));
      }
    };
  });
  return opened;
}

function openingOf(data: unknown): StreamOpening {
  try {
    const v = typeof data === "string" && data !== "" ? JSON.parse(data) : null;
    return v && typeof v === "object" ? { engineReady: v.engineReady === true } : {};
  } catch {
    return {};
  }
}

// The listener is asked for beside the stream's opening, not after it: the back end holds the
// request until the stream has arrived.
export async function listen(event: string, handler: Handler): Promise<() => void> {
  const opening = openStream();
  const es = source!;
  const onMessage = (e: MessageEvent) => {
    let payload: unknown = null;
    try {
      payload = e.data === "" ? null : JSON.parse(e.data);
    } catch {
      payload = e.data;
    }
    handler(payload);
  };
  es.addEventListener(event, onMessage as EventListener);
  const registering = invoke<number>("plugin:event|listen", { event, stream: streamId });
  let eventId: number;
  try {
    [, eventId] = await Promise.all([opening, registering]);
  } catch (err) {
    es.removeEventListener(event, onMessage as EventListener);
    // Registered for a stream that failed to open: taken back.
    registering.then(
      (id) => invoke("plugin:event|unlisten", { event, eventId: id }).catch(() => undefined),
      () => undefined,
    );
    throw err;
  }
  return () => {
    es.removeEventListener(event, onMessage as EventListener);
    invoke("plugin:event|unlisten", { event, eventId }).catch(() => undefined);
  };
}

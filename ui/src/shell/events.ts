// One Server-Sent-Events stream per page; names are registered with plugin:event|listen.
import { invoke } from "./ipc";

type Handler = (payload: unknown) => void;
type StreamWatcher = (open: boolean) => void;

const streamId = `page-${Math.random().toString(36).slice(2, 12)}`;
let source: EventSource | null = null;
let opened: Promise<void> | null = null;
const watchers = new Set<StreamWatcher>();

// Told false when the stream drops after it had opened (the back end has gone) and true when
// it opens again.
export function watchStream(watcher: StreamWatcher): () => void {
  watchers.add(watcher);
  return () => watchers.delete(watcher);
}
const tell = (open: boolean) => watchers.forEach((w) => w(open));

function openStream(): Promise<void> {
  if (opened) return opened;
  opened = new Promise<void>((resolve, reject) => {
    const es = new EventSource(`/events?stream=${streamId}`);
    source = es;
    let settled = false;
    let lost = false;
    es.addEventListener("kovra-stream-open", () => {
      if (lost) {
        lost = false;
        tell(true);
      }
      settled = true;
      resolve();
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

export async function listen(event: string, handler: Handler): Promise<() => void> {
  await openStream();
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
  let eventId: number;
  try {
    eventId = await invoke<number>("plugin:event|listen", { event, stream: streamId });
  } catch (err) {
    es.removeEventListener(event, onMessage as EventListener);
    throw err;
  }
  return () => {
    es.removeEventListener(event, onMessage as EventListener);
    invoke("plugin:event|unlisten", { event, eventId }).catch(() => undefined);
  };
}

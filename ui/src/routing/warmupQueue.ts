// Background jobs at idle time: unique keys, priority order, at most two running. What the user
// has just asked for runs at once (`runNow`) and holds the background back (`holdUntil`).

export type WarmupPriority = "critical" | "normal" | "idle";
const RANK: Record<WarmupPriority, number> = { critical: 0, normal: 1, idle: 2 };

export interface WarmupJob {
  key: string;
  run: () => Promise<unknown>;
  priority?: WarmupPriority;
  delayMs?: number;
}

type IdleHandle = { cancel: () => void };

function scheduleIdle(fn: () => void, timeout: number): IdleHandle {
  const w = window as Window & {
    requestIdleCallback?: (cb: () => void, o: { timeout: number }) => number;
    cancelIdleCallback?: (id: number) => void;
  };
  if (typeof w.requestIdleCallback === "function") {
    const id = w.requestIdleCallback(fn, { timeout });
    return { cancel: () => w.cancelIdleCallback?.(id) };
  }
  const id = window.setTimeout(fn, timeout);
  return { cancel: () => window.clearTimeout(id) };
}

export class WarmupQueue {
  private waiting: (WarmupJob & { seq: number })[] = [];
  private running = new Set<string>();
  private scheduled: IdleHandle | null = null;
  private seq = 0;
  private holds = 0;
  constructor(private readonly limit = 2) {}

  enqueue(job: WarmupJob): void {
    if (!job.key || this.running.has(job.key) || this.waiting.some((j) => j.key === job.key))
      return;
    this.waiting.push({ ...job, seq: this.seq++ });
    this.waiting.sort(
      (a, b) => RANK[a.priority ?? "normal"] - RANK[b.priority ?? "normal"] || a.seq - b.seq,
    );
    this.schedule();
  }

  enqueueMany(jobs: WarmupJob[]): void {
    jobs.forEach((j) => this.enqueue(j));
  }

  /**
   * Runs a job at once, outside the idle schedule and the limit; the same job waiting is taken
   * out of the queue, one already running is not started again. Never rejects.
   */
  runNow(job: WarmupJob): Promise<void> {
    if (!job.key || this.running.has(job.key)) return Promise.resolve();
    this.waiting = this.waiting.filter((j) => j.key !== job.key);
    this.running.add(job.key);
    return Promise.resolve()
      .then(() => job.run())
      .then(
        () => undefined,
        () => undefined,
      )
      .finally(() => {
        this.running.delete(job.key);
        this.schedule();
      });
  }

  /** Starts no waiting job until `until` settles: what the user opened is not kept waiting. */
  holdUntil(until: Promise<unknown>): void {
    this.holds++;
    this.scheduled?.cancel();
    this.scheduled = null;
    void until
      .catch(() => undefined)
      .finally(() => {
        this.holds--;
        this.schedule();
      });
  }

  clear(prefix?: string): void {
    if (prefix === undefined) {
      this.waiting = [];
      this.running.clear();
      this.scheduled?.cancel();
      this.scheduled = null;
      return;
    }
    this.waiting = this.waiting.filter((j) => !j.key.startsWith(prefix));
  }

  has(key: string): boolean {
    return this.running.has(key) || this.waiting.some((j) => j.key === key);
  }

  private schedule(): void {
    if (this.holds > 0 || this.scheduled) return;
    if (this.waiting.length === 0 || this.running.size >= this.limit) return;
    this.scheduled = scheduleIdle(() => {
      this.scheduled = null;
      this.drain();
    }, 1200);
  }

  private drain(): void {
    if (this.holds > 0) return;
    const batch = this.waiting.splice(0, Math.max(0, this.limit - this.running.size));
    if (batch.length === 0) return;
    batch.forEach((j) => this.running.add(j.key));
    const runs = batch.map((j) =>
      Promise.resolve()
        .then(() => j.run())
        .catch(() => undefined)
        .finally(() => this.running.delete(j.key)),
    );
    void Promise.all(runs).then(() => {
      if (this.waiting.length === 0) return;
      const pause = Math.max(...batch.map((j) => j.delayMs ?? 180));
      window.setTimeout(() => this.schedule(), pause);
    });
  }
}

export const warmupQueue = new WarmupQueue();

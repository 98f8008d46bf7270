// Fetching one thing per id with a bounded number of requests in flight.

/**
 * Runs `fetchOne` for every id, at most `width` at a time, in the order given; each answer or
 * failure is handed to `onEach` as it arrives. Resolves once every id is done, never rejects.
 */
export async function runQueue<T>(
  ids: readonly string[],
  width: number,
  fetchOne: (id: string) => Promise<T>,
  onEach: (id: string, outcome: { ok: true; value: T } | { ok: false; error: unknown }) => void,
): Promise<void> {
  const queue = [...ids];
  const worker = async () => {
    for (let id = queue.shift(); id !== undefined; id = queue.shift()) {
      try {
        const value = await fetchOne(id);
        onEach(id, { ok: true, value });
      } catch (error) {
        onEach(id, { ok: false, error });
      }
    }
  };
  await Promise.all(Array.from({ length: Math.max(1, width) }, worker));
}

// Named moments of the start in the page's performance timeline ("kovra:<stage>"), each marked
// once, so that a measurement from outside can tell where the time to the first figures goes.
const marked = new Set<string>();

export function markStart(stage: string): void {
  if (marked.has(stage)) return;
  marked.add(stage);
  try {
    performance.mark(`kovra:${stage}`);
  } catch {
    // a timeline without marks leaves the start as it is
  }
}

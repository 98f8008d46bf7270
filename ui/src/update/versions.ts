// The application's version and how two versions compare.
export const APP_VERSION = "1.0.131";

// Numeric part-by-part comparison; texts with a non-numeric part compare as text.
export function compareVersions(a: string, b: string): number {
  const pa = a.trim().split(".");
  const pb = b.trim().split(".");
  if ([...pa, ...pb].some((p) => !/^\d+$/.test(p))) {
    const c = a.trim().localeCompare(b.trim());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const x = Number(pa[i] ?? "0");
    const y = Number(pb[i] ?? "0");
    if (x !== y) return x < y ? -1 : 1;
  }
  return 0;
}

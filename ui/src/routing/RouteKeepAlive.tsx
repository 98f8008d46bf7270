// Keeps the last pages mounted, hidden, so going back shows them at once with their state.
import { Suspense, useRef, type ReactElement } from "react";
import { useLocation, useOutlet } from "react-router-dom";
import { resolveAnalysisRedirect } from "./sections";
import { RouteShownContext } from "./routeShown";

const KEPT_EXACT = new Set(["/", "/import", "/accounts", "/trades", "/projects", "/settings"]);
export const KEEP_LIMIT = 7;

// A path that only redirects has no key: a kept redirect would stay mounted and fire again on
// every later navigation.
export function keepAliveKey(pathname: string): string | null {
  if (pathname === "/analysis" || pathname.startsWith("/analysis/")) {
    const parts = pathname.split("/").slice(2);
    if (parts.length > 2) return null;
    return resolveAnalysisRedirect(parts[0] || undefined, parts[1] || undefined) === null
      ? pathname
      : null;
  }
  if (KEPT_EXACT.has(pathname)) return pathname;
  if (pathname === "/ea-library") return "/ea-library";
  if (pathname.startsWith("/ea-library/")) return pathname;
  return null;
}

export interface KeptEntry {
  key: string;
  element: ReactElement | null;
  used: number;
}

// Records a visit of `key` and evicts the least recently used entry beyond the limit.
export function touchEntries(
  entries: KeptEntry[],
  key: string,
  element: ReactElement | null,
  counter: number,
): KeptEntry[] {
  const hit = entries.find((e) => e.key === key);
  if (hit) hit.used = counter;
  else entries.push({ key, element, used: counter });
  if (entries.length > KEEP_LIMIT) {
    let victim = -1;
    entries.forEach((e, i) => {
      if (e.key !== key && (victim < 0 || e.used < entries[victim].used)) victim = i;
    });
    if (victim >= 0) entries.splice(victim, 1);
  }
  return entries;
}

const Placeholder = () => <div aria-hidden="true" style={{ height: "16rem" }} />;

export function RouteKeepAlive() {
  const location = useLocation();
  const outlet = useOutlet();
  const entries = useRef<KeptEntry[]>([]);
  const counter = useRef(0);
  counter.current += 1;
  const key = keepAliveKey(location.pathname);
  if (key) touchEntries(entries.current, key, outlet, counter.current);
  return (
    <>
      {entries.current.map((e) => (
        <div
          key={e.key}
          style={e.key === key ? undefined : { display: "none" }}
          aria-hidden={e.key === key ? undefined : true}
        >
          <RouteShownContext.Provider value={e.key === key}>
            <Suspense fallback={e.key === key ? <Placeholder /> : null}>{e.element}</Suspense>
          </RouteShownContext.Provider>
        </div>
      ))}
      {!key && (
        <Suspense fallback={<Placeholder />}>
          <div key={location.pathname}>{outlet}</div>
        </Suspense>
      )}
    </>
  );
}

// A suite's tab bar and the shown tab's page, the tab kept in the address.
import { Suspense, useEffect, useRef, useState, type ComponentType } from "react";
import { useLocation, useNavigate } from "react-router-dom";
import { readStorage, writeStorage } from "../lib/storage";
import { useRouteShown } from "../routing/routeShown";
import { t } from "../i18n";
import { initialTab, type Suite } from "./suiteDefinitions";

export interface PanelTab {
  id: string;
  label: string;
  hint: string;
  Component: ComponentType;
  preload: () => Promise<unknown>;
}

export function SubTabPanel({ suite, tabs }: { suite: Suite; tabs: PanelTab[] }) {
  const location = useLocation();
  const navigate = useNavigate();
  const routeShown = useRouteShown();
  const remember = suite.rememberLastTab !== false;
  const [requested, setRequested] = useState(() =>
    initialTab(suite, routeShown ? location.hash : "", readStorage(suite.storageKey)),
  );
  const [shown, setShown] = useState(requested);
  const [visited, setVisited] = useState<string[]>([requested]);
  const strip = useRef<HTMLDivElement>(null);
  const wait = useRef(0);

  // A hidden kept panel sees other pages' addresses: it neither follows their fragment nor
  // writes its tab onto them (it may mount late, once its code has loaded, after the user left).
  useEffect(() => {
    if (!routeShown) return;
    const frag = location.hash.replace(/^#/, "");
    if (tabs.some((x) => x.id === frag)) setRequested(frag);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [location.hash, routeShown]);

  useEffect(() => {
    if (routeShown && location.hash.replace(/^#/, "") !== requested)
      navigate(
        { pathname: location.pathname, search: location.search, hash: requested },
        { replace: true },
      );
    if (remember) writeStorage(suite.storageKey, requested);
    strip.current
      ?.querySelector(`[data-tab="${requested}"]`)
      ?.scrollIntoView?.({ block: "nearest", inline: "center", behavior: "auto" });
    if (requested === shown) return;
    const ticket = ++wait.current;
    const tab = tabs.find((x) => x.id === requested);
    Promise.resolve(tab?.preload())
      .catch(() => undefined)
      .then(() => {
        if (ticket !== wait.current) return;
        setShown(requested);
        setVisited((v) => (v.includes(requested) ? v : [...v, requested]));
      });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [requested]);

  if (tabs.length === 0) return null;
  return (
    <div className="space-y-3" data-suite={suite.subId}>
      <div
        ref={strip}
        className="scrollbar-none flex gap-1 overflow-x-auto rounded-lg border border-border-subtle bg-bg-elevated p-1"
      >
        {tabs.map((tab) => {
          const current = tab.id === requested;
          return (
            <button
              type="button"
              key={tab.id}
              data-tab={tab.id}
              title={tab.hint}
              aria-current={current ? "page" : undefined}
              onMouseEnter={() => void tab.preload().catch(() => undefined)}
              onFocus={() => void tab.preload().catch(() => undefined)}
              onClick={() => setRequested(tab.id)}
              className={`relative shrink-0 rounded-md px-3 py-1.5 text-xs ${current ? "bg-bg-surface text-accent shadow-sm" : "text-text-secondary hover:bg-bg-hover"}`}
            >
              {tab.label}
              {current && (
                <span className="absolute right-3 bottom-0 left-3 h-0.5 rounded bg-accent" />
              )}
            </button>
          );
        })}
      </div>
      {tabs
        .filter((tab) => visited.includes(tab.id))
        .map((tab) => (
          <div
            key={tab.id}
            data-tab-panel={tab.id}
            style={tab.id === shown ? undefined : { display: "none" }}
            aria-hidden={tab.id === shown ? undefined : true}
          >
            <Suspense
              fallback={
                tab.id === shown ? (
                  <div aria-hidden="true" aria-busy="true" style={{ height: 128 }} />
                ) : null
              }
            >
              <tab.Component />
            </Suspense>
          </div>
        ))}
    </div>
  );
}

export const tabLabel = (key: string) => t(key);

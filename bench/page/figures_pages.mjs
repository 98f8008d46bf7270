// The pages the page benchmarks measure (each with the element that shows its result) and the
// generated CSV history they import.
import { analysisPages } from "./analysis_pages.mjs";

// Pages whose result has an element of its own: the page, its address and that element.
const namedResults = [
  ["dashboard", "/", '[data-testid="dd-strip"]'],
  ["performance", "/analysis/overview/performance", '[data-testid="hero-net"]'],
  [
    "drawdown",
    "/analysis/overview/drawdown",
    '[data-testid="underwater-chart"] canvas',
  ],
  [
    "distribution",
    "/analysis/overview/distribution",
    '[data-testid="distribution-stats"]',
  ],
  [
    "calendar",
    "/analysis/overview/calendar",
    '[data-testid="calendar-summary"]',
  ],
  [
    "mfe-mae",
    "/analysis/risk/mfe-mae",
    // The generated history has no excursions: the page's answer is its "not supported" state.
    '[data-testid="mfe-mae-page"] :is([data-testid="sl-diagnosis"], .kv-state--empty)',
  ],
  [
    "advanced-risk",
    "/analysis/risk/advanced-risk",
    '[data-testid="risk-cards"]',
  ],
  [
    "anomalies",
    "/analysis/behavior/anomaly-cost#anomaly",
    '[data-testid="anomaly-total"]',
  ],
  [
    "periodic-snapshot",
    "/analysis/reports/export#periodic",
    '[data-testid="snapshot-cards"]',
  ],
  [
    "custom-report",
    "/analysis/reports/export#report",
    '[data-testid="report-preview"]',
  ],
  [
    "time-machine",
    "/analysis/review/time-machine",
    '[data-testid="tm-balance"]',
  ],
  ["trades", "/trades", '[data-testid="trade-table"] tbody tr[data-trade-id]'],
  [
    "portfolio",
    "/analysis/portfolio/optimization-suite#portfolio",
    '[data-testid="portfolio-totals"]',
  ],
  [
    "statistical-evidence",
    "/analysis/professional/statistical-evidence",
    '[data-testid="evidence-kpis"]',
  ],
];
// Every other built analysis page: shown once its sub-page (or suite tab) is in the document
// with no placeholder left in it (a chunk or a result still loading marks itself busy).
const busy = '[aria-busy="true"], .skeleton, .kv-state--loading';
const named = new Set(namedResults.map(([id]) => id));
const allPages = [
  ...namedResults.map(([id, route, shown]) => ({ id, route, shown })),
  ...analysisPages()
    .filter((p) => !named.has(p.id))
    .map((p) => ({
      id: p.id,
      route: p.route,
      shown: p.tab
        ? `[data-analysis-sub="${p.suite}"] [data-tab-panel="${p.tab}"]`
        : `[data-analysis-sub="${p.sub}"]`,
      busy,
    })),
];

// A CSV history as a hand-made export prints it: `trades` rows spread evenly over the two years
// up to yesterday, half of them losses, the equity staying well above zero at every size.
export function generatedCsv(trades) {
  const lines = [
    "Ticket,Symbol,Type,Lots,Open Time,Open Price,S/L,T/P,Close Time,Close Price,Commission," +
      "Swap,Profit,Magic,Comment",
  ];
  const symbols = ["EURUSD", "GBPUSD", "USDJPY", "XAUUSD"];
  // Ending yesterday, so the periodic snapshot's current week holds trades.
  const today = new Date();
  const start =
    Date.UTC(today.getUTCFullYear(), today.getUTCMonth(), today.getUTCDate()) -
    731 * 86_400_000;
  const p2 = (n) => String(n).padStart(2, "0");
  const stamp = (t) => {
    const d = new Date(t);
    return `${d.getUTCFullYear()}.${p2(d.getUTCMonth() + 1)}.${p2(d.getUTCDate())} ${p2(d.getUTCHours())}:${p2(d.getUTCMinutes())}:${p2(d.getUTCSeconds())}`;
  };
  for (let i = 0; i < trades; i++) {
    const open = start + Math.floor((i * 730 * 1440) / trades) * 60_000;
    const close = open + 30_000 + (i % 97) * 20_000;
    const sign = i % 2 ? 1 : -1;
    lines.push(
      [
        100000 + i,
        symbols[i % 4],
        i % 3 ? "buy" : "sell",
        (0.01 * (1 + (i % 50))).toFixed(2),
        stamp(open),
        `1.${String(10000 + (i % 9000)).padStart(5, "0")}`,
        `1.${String(9000 + (i % 9000)).padStart(5, "0")}`,
        "0",
        stamp(close),
        `1.${String(10050 + (i % 9000)).padStart(5, "0")}`,
        // A few cents a trade: at half a dollar the long history lost 60,000 against the
        // default balance of 10,000, and a page that needs a positive equity (the benchmark
        // comparison's daily returns) rightly refused it.
        `-0.0${i % 10}`,
        `0.${p2(i % 37)}`,
        `${((i % 7) * sign).toString()}.${p2(i % 100)}`,
        1000 + (i % 5),
        `grid ${i % 11}`,
      ].join(","),
    );
  }
  return lines.join("\n") + "\n";
}

/** The pages, narrowed to the ids in `only` when given. */
export const pages = (only) =>
  allPages.filter(({ id }) => !only || only.includes(id));

// Resolves `window.__figuresShown` with the time (ms from navigation start) of the first frame
// painted after the page's result is shown (the probe kept in sessionStorage), and whether it
// shows an error; installed before the page's scripts.
export function figuresProbe() {
  const probe = sessionStorage.getItem("bench.probe");
  if (!probe) return;
  const { shown, busy } = JSON.parse(probe);
  window.__figuresShown = new Promise((resolve) => {
    const look = () => {
      const el = document.querySelector(shown);
      if (!el || (busy && el.querySelector(busy))) return;
      observer.disconnect();
      const failed =
        el.closest("main")?.querySelector('.kv-state--error, [role="alert"]') !=
        null;
      requestAnimationFrame(() => resolve({ at: performance.now(), failed }));
    };
    const observer = new MutationObserver(look);
    observer.observe(document, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ["class", "aria-busy"],
    });
    document.addEventListener("readystatechange", look);
  });
}

// Moves inside the app to page `p` of the list (the address's hash changed, as a link does) and
// resolves with the ms from the change to the first frame after its result is shown.
export function moveInApp(page, p) {
  return page.evaluate(
    ([route, shown, busy]) =>
      new Promise((resolve) => {
        const t0 = performance.now();
        const look = () => {
          const el = document.querySelector(shown);
          if (!el || (busy && el.querySelector(busy))) return false;
          requestAnimationFrame(() => resolve(performance.now() - t0));
          return true;
        };
        const observer = new MutationObserver(() => {
          if (look()) observer.disconnect();
        });
        observer.observe(document, {
          childList: true,
          subtree: true,
          attributes: true,
          attributeFilter: ["class", "aria-busy"],
        });
        window.location.hash = `#${route}`;
      }),
    [p.route, p.shown, p.busy ?? null],
  );
}

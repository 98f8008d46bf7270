// Time to the painted frame of the real app in headless chromium, beside the time the same
// server takes to serve and paint a minimal static page, in one run.
//
//   KOVRA_BUILD_DIR=$PWD/build node bench/page/paint_bench.mjs [runs]
//
// Each run opens a fresh browser context (empty cache, the session cookie only) and measures
// from the start of the navigation:
// - app: when the frame was first painted (the entry page's prerendered frame, or the
//   interface's own where there is none), when the interface drew its frame (its status bar
//   painted), DOMContentLoaded and the entry script's size; all before any engine data;
// - markup: the same page with the interface's scripts refused, the frame's markup alone;
// - static: the first contentful paint of `/kovra-version.json`, a small static file the same
//   server serves from the same embedded table.
// The runs alternate between the three; min and median of each and their ratio are printed.
import { startKovra, launchBrowser } from "../../tests/e2e/support/kovra.mjs";

const runs = Number(process.argv[2] ?? 7);

// Resolves with the time (ms from navigation start) at which `selector` was first painted: the
// later of the first animation frame after it appears and the first contentful paint.
// Installed before the page's own scripts run.
function paintProbe(selector) {
  const contentful = new Promise((resolve) => {
    const seen = () =>
      performance.getEntriesByName("first-contentful-paint")[0]?.startTime;
    const look = () => {
      const t = seen();
      if (t !== undefined) resolve(t);
      return t !== undefined;
    };
    if (!look())
      new PerformanceObserver(look).observe({ type: "paint", buffered: true });
  });
  const framed = new Promise((resolve) => {
    const look = () => {
      if (!document.querySelector(selector)) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve(performance.now()));
    };
    const observer = new MutationObserver(look);
    observer.observe(document, { childList: true, subtree: true });
    document.addEventListener("readystatechange", look);
  });
  return Promise.all([contentful, framed]).then(([a, b]) => Math.max(a, b));
}

function framePaintProbes() {
  window.__framePainted = paintProbe(
    '[data-boot-frame], [data-testid="status-bar"]',
  );
  window.__interfacePainted = paintProbe('[data-testid="status-bar"]');
}

async function measureApp(browser, state, origin) {
  const context = await browser.newContext({ storageState: state });
  await context.addInitScript(`${paintProbe}\n(${framePaintProbes})();`);
  const page = await context.newPage();
  await page.goto(`${origin}/`, { waitUntil: "commit" });
  const painted = await page.evaluate(() => window.__framePainted);
  const live = await page.evaluate(() => window.__interfacePainted);
  const timing = await page.evaluate(() => {
    const nav = performance.getEntriesByType("navigation")[0];
    const entry = performance
      .getEntriesByType("resource")
      .find((r) => /\/assets\/index-[^/]+\.js$/.test(r.name));
    return {
      domContentLoaded: nav.domContentLoadedEventEnd,
      entryBytes: entry?.decodedBodySize ?? null,
    };
  });
  await context.close();
  return { painted, live, ...timing };
}

// The same entry page with every script of the interface refused: what painting the frame's
// markup alone costs the browser.
async function measureMarkup(browser, state, origin) {
  const context = await browser.newContext({ storageState: state });
  await context.addInitScript(`${paintProbe}\n(${framePaintProbes})();`);
  await context.route(/\/assets\/[^/]+\.js$/, (route) => route.abort());
  const page = await context.newPage();
  await page.goto(`${origin}/`, { waitUntil: "commit" });
  const painted = await page.evaluate(() => window.__framePainted);
  await context.close();
  return { painted };
}

async function measureStatic(browser, state, origin) {
  const context = await browser.newContext({ storageState: state });
  const page = await context.newPage();
  await page.goto(`${origin}/kovra-version.json`, { waitUntil: "load" });
  const painted = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const seen = () =>
          performance.getEntriesByName("first-contentful-paint")[0]?.startTime;
        const t = seen();
        if (t !== undefined) return resolve(t);
        new PerformanceObserver(() => {
          const s = seen();
          if (s !== undefined) resolve(s);
        }).observe({ type: "paint", buffered: true });
      }),
  );
  await context.close();
  return { painted };
}

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { min: s[0], median: s[Math.floor(s.length / 2)] };
};
const ms = (x) => `${x.toFixed(1)} ms`;

const kovra = await startKovra();
const browser = await launchBrowser();
try {
  // One visit through the start-up address exchanges its one-time code for the session cookie.
  const first = await browser.newContext();
  const page = await first.newPage();
  await page.goto(kovra.url);
  await page.waitForSelector('[data-testid="status-bar"]');
  const state = await first.storageState();
  await first.close();

  const app = [];
  const markup = [];
  const plain = [];
  for (let i = 0; i < runs; i++) {
    app.push(await measureApp(browser, state, kovra.origin));
    markup.push(await measureMarkup(browser, state, kovra.origin));
    plain.push(await measureStatic(browser, state, kovra.origin));
  }
  const a = stats(app.map((r) => r.painted));
  const l = stats(app.map((r) => r.live));
  const d = stats(app.map((r) => r.domContentLoaded));
  const m = stats(markup.map((r) => r.painted));
  const p = stats(plain.map((r) => r.painted));
  console.log(
    `runs: ${runs}; entry script ${(app[0].entryBytes / 1024).toFixed(1)} KiB`,
  );
  console.log(`app frame painted   min ${ms(a.min)}  median ${ms(a.median)}`);
  console.log(`app interface drawn  min ${ms(l.min)}  median ${ms(l.median)}`);
  console.log(`app DOMContentLoaded min ${ms(d.min)}  median ${ms(d.median)}`);
  console.log(`frame markup alone   min ${ms(m.min)}  median ${ms(m.median)}`);
  console.log(`static page painted min ${ms(p.min)}  median ${ms(p.median)}`);
  console.log(
    `ratio app/static    min ${(a.min / p.min).toFixed(2)}x  median ${(a.median / p.median).toFixed(2)}x (target <= 2x)`,
  );
  console.log(
    `ratio markup/static min ${(m.min / p.min).toFixed(2)}x  median ${(m.median / p.median).toFixed(2)}x`,
  );
} finally {
  await browser.close();
  await kovra.stop();
}

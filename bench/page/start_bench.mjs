// The start of the real app in headless chromium, stage by stage, over a workspace of 250,000
// trades beside one of 400, in one run:
//
//   KOVRA_BUILD_DIR=$PWD/build node bench/page/start_bench.mjs [runs] [large] [pages]
//
// Two workspaces are filled once through `kovra_import_file` with the generated CSV histories
// of figures_bench.mjs. Each run then spawns `kovra --headless` over one of them (alternating)
// and, from the spawn: the address printed; the engine ready through the bridge (a bare client
// exchanging the access code and asking `kovra_ensure_sidecar_ready` until it answers); the
// dashboard's figures in a fresh browser context (its strip painted and the frame after its
// `kovra_get_core_pack` answer); then the same in one context kept across the starts at one
// address, as the desktop shell keeps its web-view profile (a trader's next start: scripts from
// the HTTP cache with their compiled code), printed as a table of its own. Within
// the page, from its navigation start: entry script received, entry script run
// (`kovra:entry-run`), translations in (`kovra:texts`), router made (`kovra:router`), engine
// ready as the page sees it (`kovra:engine-ready`), first `kovra_get_core_pack` asked and
// answered, figures painted; and the bytes of scripts fetched (on the wire and decoded).
//
// Then, over the large workspace: first contentful paint of the app against a static page
// served at the same origin that links the app's own style sheet (and so its fonts) with the
// same background; and each page of figures_bench.mjs opened fresh and moved to inside the app
// (a sidebar-like in-app navigation: the address's hash changed), at 400 and at 250k trades.
// Printed: medians and the target ratios. `pages` narrows the pages to a comma-separated list
// of ids.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  freePort,
  ipcOk,
  launchBrowser,
  untilReady,
} from "../../tests/e2e/support/kovra.mjs";
import {
  figuresProbe,
  generatedCsv,
  moveInApp,
  pages as benchPages,
} from "./figures_pages.mjs";
import {
  firstContentfulPaint,
  sessionCookie,
  spawnKovra,
  startContext,
  staticReference,
} from "./start_support.mjs";

const runs = Number(process.argv[2] ?? 5);
const largeTrades = Number(process.argv[3] ?? 250_000);
const only = process.argv[4]?.split(",");
const smallTrades = 400;

const median = (xs) => {
  const s = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
};
const f0 = (x) => (Number.isFinite(x) ? x.toFixed(0) : "-").padStart(7);

async function engineReadyThroughBridge(origin, cookie) {
  for (let i = 0; i < 2000; i++) {
    const r = await fetch(`${origin}/ipc/kovra_ensure_sidecar_ready`, {
      method: "POST",
      headers: { cookie, "content-type": "application/json", origin },
      body: "{}",
    });
    await r.arrayBuffer();
    if (r.ok) return;
    await new Promise((res) => setTimeout(res, 5));
  }
  throw new Error("the engine never answered");
}

// The stage marks and resources of the page, from its navigation start.
function pageStages() {
  const mark = (n) =>
    performance.getEntriesByName(`kovra:${n}`)[0]?.startTime ?? NaN;
  const res = performance.getEntriesByType("resource");
  const entry = res.find((r) => /\/assets\/index-[^/]+\.js$/.test(r.name));
  const pack = res.find((r) => r.name.includes("/ipc/kovra_get_core_pack"));
  const scripts = res.filter((r) => /\.js$/.test(r.name));
  return {
    entryReceived: entry?.responseEnd ?? NaN,
    entryRun: mark("entry-run"),
    texts: mark("texts"),
    router: mark("router"),
    engineReady: mark("engine-ready"),
    firstCall: pack?.requestStart || pack?.startTime || NaN,
    firstAnswer: pack?.responseEnd ?? NaN,
    fcp:
      performance.getEntriesByName("first-contentful-paint")[0]?.startTime ??
      NaN,
    scriptCount: scripts.length,
    scriptWire: scripts.reduce((s, r) => s + (r.transferSize || 0), 0),
    scriptDecoded: scripts.reduce((s, r) => s + (r.decodedBodySize || 0), 0),
  };
}

async function fill(home, trades, dir) {
  const app = await spawnKovra(home);
  const browser = await launchBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(app.url);
    await untilReady(page);
    const file = join(dir, `generated-${trades}.csv`);
    writeFileSync(file, generatedCsv(trades));
    const r = await ipcOk(page, app.url, "kovra_import_file", {
      filePath: file,
    });
    return r.account_id;
  } finally {
    await browser.close();
    await app.stop();
  }
}

// The time (ms from navigation start) of the first frame after the dashboard's core pack has
// been answered: its figures drawn from the engine, not from a stored snapshot.
function afterCorePack() {
  return new Promise((resolve) => {
    const look = () => {
      const pack = performance
        .getEntriesByType("resource")
        .find(
          (r) =>
            r.name.includes("/ipc/kovra_get_core_pack") && r.responseEnd > 0,
        );
      if (!pack) return setTimeout(look, 5);
      requestAnimationFrame(() =>
        requestAnimationFrame(() => resolve(performance.now())),
      );
    };
    look();
  });
}

// One start: spawn, the bridge's engine ready, the dashboard's figures in a fresh context made
// before the spawn (so that the browser's own set-up is not counted). With `kept` ({context,
// port}), the start is a trader's next one instead: the same context (its HTTP cache and the
// scripts' compiled code from the starts before) at the same address.
async function oneStart(browser, home, accountId, kept) {
  const context = kept?.context ?? (await startContext(browser, accountId));
  const page = await context.newPage();
  const app = await spawnKovra(home, kept?.port);
  try {
    const cookie = await sessionCookie(app.url);
    const bridge = engineReadyThroughBridge(app.origin, cookie).then(
      () => performance.now() - app.t0,
    );
    const [name, value] = cookie.split("=");
    await context.addCookies([{ name, value, url: app.origin }]);
    const navAt = performance.now() - app.t0;
    await page.goto(`${app.origin}/`, { waitUntil: "commit" });
    const { at: strip } = await (
      await page.waitForFunction(() => window.__figuresShown, null, {
        timeout: 60_000,
      })
    ).jsonValue();
    const shown = Math.max(strip, await page.evaluate(afterCorePack));
    const stages = await page.evaluate(pageStages);
    return {
      printed: app.printed,
      bridge: await bridge,
      navAt,
      figures: navAt + shown,
      shown,
      ...stages,
    };
  } finally {
    await (kept ? page.close() : context.close());
    await app.stop();
  }
}

// First contentful paint of the app's entry page against a static page at the same origin
// linking the app's own style sheet with the same background.
async function paintPair(browser, origin, cookie) {
  const html = await (
    await fetch(`${origin}/`, { headers: { cookie } })
  ).text();
  const app = await firstContentfulPaint(browser, origin, cookie, "/");
  const plain = await firstContentfulPaint(
    browser,
    origin,
    cookie,
    "/static-reference",
    (route) =>
      route.fulfill({
        contentType: "text/html; charset=utf-8",
        body: staticReference(html),
      }),
  );
  return { app, plain };
}

// A page opened fresh (hash set, page reloaded) and moved to inside the app (hash changed from
// the dashboard): ms to its result shown.
async function pageTimes(page, origin, accountId, p) {
  await page.evaluate(
    ([id, probe]) => {
      localStorage.setItem("kovra-active-account-id", id);
      sessionStorage.setItem("bench.probe", probe);
    },
    [accountId, JSON.stringify({ shown: p.shown, busy: p.busy })],
  );
  await page.goto(`${origin}/#${p.route}`);
  await page.reload({ waitUntil: "commit" });
  const { at: fresh } = await (
    await page.waitForFunction(() => window.__figuresShown, null, {
      timeout: 60_000,
    })
  ).jsonValue();
  // Inside the app: from the dashboard, the address changed as a link does (the dashboard
  // itself is where the app starts).
  if (p.route === "/") return { fresh, moved: NaN };
  await page.goto(`${origin}/#/`);
  await page.reload();
  await untilReady(page);
  await page.waitForSelector('[data-testid="dd-strip"]', { timeout: 60_000 });
  const moved = await moveInApp(page, p);
  return { fresh, moved };
}

const dir = mkdtempSync(join(tmpdir(), "kovra-start-bench-"));
const homes = { small: join(dir, "small"), large: join(dir, "large") };
const browser = await launchBrowser();
try {
  const accounts = {
    small: await fill(homes.small, smallTrades, dir),
    large: await fill(homes.large, largeTrades, dir),
  };
  console.log(`workspaces: ${smallTrades} and ${largeTrades} trades`);
  const starts = { small: [], large: [] };
  // One untimed start each: the engine's files in the system's cache.
  for (const size of ["small", "large"])
    await oneStart(browser, homes[size], accounts[size]);
  for (let i = 0; i < runs; i++)
    for (const size of ["small", "large"])
      starts[size].push(await oneStart(browser, homes[size], accounts[size]));
  // A trader's next start: one context per workspace kept across the starts, at one address, its
  // first start untimed (it fills the cache).
  const keptStarts = { small: [], large: [] };
  for (const size of ["small", "large"]) {
    const kept = {
      context: await startContext(browser, accounts[size]),
      port: await freePort(),
    };
    try {
      await oneStart(browser, homes[size], accounts[size], kept);
      for (let i = 0; i < runs; i++)
        keptStarts[size].push(
          await oneStart(browser, homes[size], accounts[size], kept),
        );
    } finally {
      await kept.context.close();
    }
  }

  const keys = [
    ["printed", "address printed (from spawn)"],
    ["bridge", "engine ready through the bridge (from spawn)"],
    ["navAt", "page navigation started (from spawn)"],
    ["entryReceived", "entry script received (from navigation)"],
    ["entryRun", "entry script run"],
    ["texts", "translations in"],
    ["router", "router made"],
    ["fcp", "first contentful paint"],
    ["engineReady", "engine ready as the page sees it"],
    ["firstCall", "first core-pack call asked"],
    ["firstAnswer", "first core-pack call answered"],
    ["shown", "dashboard figures painted"],
    ["figures", "dashboard figures (from spawn)"],
  ];
  const stageTable = (title, of) => {
    console.log(
      `${title.padEnd(48)} ${"400".padStart(7)} ${String(largeTrades).padStart(7)}`,
    );
    for (const [k, label] of keys)
      console.log(
        `${label.padEnd(48)} ${f0(median(of.small.map((r) => r[k])))} ${f0(median(of.large.map((r) => r[k])))}`,
      );
    const l = of.large[0];
    console.log(
      `scripts fetched at the start: ${l.scriptCount}, ${(l.scriptWire / 1024).toFixed(0)} KiB on the wire, ${(l.scriptDecoded / 1024).toFixed(0)} KiB decoded`,
    );
    const fig = median(of.large.map((r) => r.figures));
    const bridge = median(of.large.map((r) => r.bridge));
    console.log(
      `spawn to dashboard figures / spawn to engine ready through the bridge at ${largeTrades}: ${(fig / bridge).toFixed(2)}x (target <= 2x)`,
    );
  };
  stageTable("stage, fresh context (median ms)", starts);
  stageTable("stage, kept context: next start (median ms)", keptStarts);

  // Paint and pages over the large workspace.
  const app = await spawnKovra(homes.large);
  try {
    const cookie = await sessionCookie(app.url);
    const paints = [];
    for (let i = 0; i < runs; i++)
      paints.push(await paintPair(browser, app.origin, cookie));
    const pa = median(paints.map((p) => p.app));
    const ps = median(paints.map((p) => p.plain));
    console.log(
      `first contentful paint: app ${pa.toFixed(0)} ms, static page with the app's style sheet ${ps.toFixed(0)} ms: ${(pa / ps).toFixed(2)}x (target <= 1.5x)`,
    );

    const [name, value] = cookie.split("=");
    const context = await browser.newContext({
      viewport: { width: 1400, height: 1000 },
    });
    await context.addCookies([{ name, value, url: app.origin }]);
    await context.addInitScript(figuresProbe);
    const page = await context.newPage();
    await page.goto(`${app.origin}/`);
    await untilReady(page);
    // Both accounts in one workspace: the small history imported beside the large one.
    const file = join(dir, `generated-${smallTrades}-b.csv`);
    writeFileSync(file, generatedCsv(smallTrades));
    const small = (
      await ipcOk(page, app.origin, "kovra_import_file", { filePath: file })
    ).account_id;
    const ids = { small, large: accounts.large };
    console.log(
      `${"page (median ms)".padEnd(22)} ${"fresh 400".padStart(9)} ${"big".padStart(7)} ${"ratio".padStart(6)}  ${"moved 400".padStart(9)} ${"big".padStart(7)} ${"ratio".padStart(6)}`,
    );
    const over = [];
    for (const p of benchPages(only)) {
      const t = { small: [], large: [] };
      for (const size of ["small", "large"])
        await pageTimes(page, app.origin, ids[size], p);
      for (let i = 0; i < runs; i++)
        for (const size of ["small", "large"])
          t[size].push(await pageTimes(page, app.origin, ids[size], p));
      const m = (size, k) => median(t[size].map((r) => r[k]));
      const rf = m("large", "fresh") / m("small", "fresh");
      const rm = m("large", "moved") / m("small", "moved");
      if (rf > 1.3 || rm > 1.3) over.push(p.id);
      console.log(
        `${p.id.padEnd(22)} ${f0(m("small", "fresh")).padStart(9)} ${f0(m("large", "fresh"))} ${rf.toFixed(2).padStart(5)}x  ${f0(m("small", "moved")).padStart(9)} ${f0(m("large", "moved"))} ${rm.toFixed(2).padStart(5)}x`,
      );
    }
    console.log(
      `pages over 1.3x (fresh or moved): ${over.length ? over.join(", ") : "none"}`,
    );
    await context.close();
  } finally {
    await app.stop();
  }
} finally {
  await browser.close();
  rmSync(dir, { recursive: true, force: true });
}

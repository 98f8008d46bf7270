// What the start's benchmarks share: one kovra spawned over a kept workspace, the session cookie
// a bare client gets, and a browser context that opens the dashboard and tells when its figures
// are shown.
import { join } from "node:path";
import { freePort, runKovra } from "../../tests/e2e/support/kovra.mjs";
import { figuresProbe } from "./figures_pages.mjs";

// One kovra over a workspace folder of its own, kept across spawns; on the port given, else a
// free one.
export async function spawnKovra(home, fixedPort) {
  const port = fixedPort ?? (await freePort());
  const t0 = performance.now();
  const run = runKovra(
    [
      "--headless",
      "--port",
      String(port),
      "--workspace",
      join(home, "workspace"),
    ],
    home,
  );
  const url = await run.ready;
  return {
    url,
    origin: `http://127.0.0.1:${port}`,
    t0,
    printed: performance.now() - t0,
    async stop() {
      if (run.child.exitCode === null) {
        run.child.kill("SIGTERM");
        await run.exited;
      }
    },
  };
}

// Exchanges the access code for the session cookie as a bare client.
export async function sessionCookie(url) {
  const r = await fetch(url, { redirect: "manual" });
  const cookie = r.headers.get("set-cookie");
  if (!cookie) throw new Error(`no session cookie (${r.status})`);
  return cookie.split(";")[0];
}

// A browser context that opens the dashboard of `accountId` and reports its figures shown.
export async function startContext(browser, accountId) {
  const context = await browser.newContext({
    viewport: { width: 1400, height: 1000 },
  });
  await context.addInitScript(
    ([id]) => {
      localStorage.setItem("kovra-active-account-id", id);
      sessionStorage.setItem(
        "bench.probe",
        JSON.stringify({ shown: '[data-testid="dd-strip"]' }),
      );
    },
    [accountId],
  );
  await context.addInitScript(figuresProbe);
  return context;
}

// The first contentful paint (ms from navigation) of `path` at `origin` in a fresh context, with
// the session cookie; `route`, when given, answers that path in place of the server.
export async function firstContentfulPaint(
  browser,
  origin,
  cookie,
  path,
  route,
) {
  const [name, value] = cookie.split("=");
  const context = await browser.newContext();
  await context.addCookies([{ name, value, url: origin }]);
  if (route) await context.route(`${origin}${path}`, route);
  const page = await context.newPage();
  await page.goto(`${origin}${path}`, { waitUntil: "load" });
  const t = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const seen = () =>
          performance.getEntriesByName("first-contentful-paint")[0]?.startTime;
        if (seen() !== undefined) return resolve(seen());
        new PerformanceObserver(() => {
          if (seen() !== undefined) resolve(seen());
        }).observe({ type: "paint", buffered: true });
      }),
  );
  await context.close();
  return t;
}

// The fair reference of a first paint: a static page linking the app's own style sheet (found in
// the entry page `html`) with the same background.
export function staticReference(html) {
  const sheet = /href="(\/assets\/index-[^"]+\.css)"/.exec(html)?.[1];
  return `<!doctype html><html lang="zh-CN"><head><meta charset="utf-8">
<link rel="stylesheet" href="${sheet}"></head>
<body class="bg-bg-base text-text-primary"><div style="font-family:inherit">Kovra</div></body></html>`;
}

// Starts the real kovra in headless mode on a free port with a temporary workspace, and a
// headless chromium to drive it. Shared by the end-to-end tests.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const buildDir = process.env.KOVRA_BUILD_DIR ?? join(process.cwd(), "build");
export const kovraPath = join(buildDir, "src", "kovra");
// A test's `skip` while there is no kovra to drive.
export const notBuilt = existsSync(kovraPath) ? false : "kovra is not built";

export function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.once("error", reject);
    srv.listen(0, "127.0.0.1", () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

// The environment of a kovra living in a temporary home; `env` adds settings.
export function homeEnv(home, env = {}) {
  return {
    PATH: process.env.PATH,
    HOME: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_RUNTIME_DIR: join(home, "run"),
    NO_COLOR: "1",
    ...env,
  };
}

// Runs kovra with the given arguments and environment of a temporary home; `env` adds settings.
export function runKovra(args, home, { waitForReady = true, env = {} } = {}) {
  const child = spawn(kovraPath, args, {
    env: homeEnv(home, env),
    stdio: ["ignore", "pipe", "pipe"],
  });
  const output = { stdout: "", stderr: "" };
  child.stdout.on("data", (d) => (output.stdout += d));
  child.stderr.on("data", (d) => (output.stderr += d));
  const exited = new Promise((resolve) =>
    child.on("exit", (code) => resolve(code)),
  );
  const ready = !waitForReady
    ? Promise.resolve(null)
    : new Promise((resolve, reject) => {
        const timer = setTimeout(
          () =>
            reject(
              new Error(
                `kovra did not start:\n${output.stdout}${output.stderr}`,
              ),
            ),
          20000,
        );
        const check = () => {
          const m = output.stdout.match(/Kovra is ready at (http:\/\/\S+)/);
          if (m) {
            clearTimeout(timer);
            resolve(m[1]);
          }
        };
        child.stdout.on("data", check);
        exited.then((code) => {
          clearTimeout(timer);
          reject(
            new Error(
              `kovra exited with ${code}:\n${output.stdout}${output.stderr}`,
            ),
          );
        });
      });
  return { child, output, exited, ready };
}

// Starts kovra headless on a free port with its workspace in a temporary home, removed by
// `stop()`. `home` is a home the caller made and removes: a second start there finds what the
// first one left. `restart()` stops the running kovra and starts it again on the same
// home, port and workspace (so a page keeps its storage), updating this object in place.
export async function startKovra({ env = {}, home: given } = {}) {
  const home = given ?? mkdtempSync(join(tmpdir(), "kovra-e2e-"));
  const port = await freePort();
  const workspace = join(home, "workspace");
  const args = ["--headless", "--port", String(port), "--workspace", workspace];
  const settings = { env: typeof env === "function" ? env(home) : env };
  const app = { home, port, workspace, origin: `http://127.0.0.1:${port}` };
  const start = async () => {
    Object.assign(app, runKovra(args, home, settings));
    app.url = await app.ready;
  };
  const halt = async () => {
    if (app.child && app.child.exitCode === null) {
      app.child.kill("SIGTERM");
      await app.exited;
    }
  };
  app.restart = async () => {
    await halt();
    await start();
  };
  app.stop = async () => {
    await halt();
    if (!given) rmSync(home, { recursive: true, force: true });
  };
  try {
    await start();
  } catch (e) {
    await app.stop();
    throw e;
  }
  return app;
}

// Playwright gives every launch a fresh, empty profile folder of its own.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A real MetaTrader export beside the repository (`../shared/fixtures/real/<folder>/<name>`), or
// in the folder KOVRA_REAL_FIXTURES names.
export const repoRoot = join(
  dirname(fileURLToPath(import.meta.url)),
  "..",
  "..",
  "..",
);
export function realFixture(folder, name) {
  return join(
    process.env.KOVRA_REAL_FIXTURES ?? join(repoRoot, "..", "shared", "fixtures", "real"),
    folder,
    name,
  );
}

// Screenshots of a run, kept for a person to look at.
export const artifacts = join(repoRoot, "tests", "e2e", "artifacts");
export function screenshot(page, name, options = {}) {
  mkdirSync(artifacts, { recursive: true });
  return page.screenshot({ path: join(artifacts, `${name}.png`), ...options });
}

// The number a figure's text shows, its grouping, currency and percent signs dropped.
export const numberIn = (text) => Number(String(text).replace(/[^0-9.-]/g, ""));
// A value rounded as a page prints it with `d` decimals.
export const fixed = (v, d = 2) => Number(Number(v).toFixed(d));

// Waits until the status bar says the engine is ready.
export function untilReady(page, timeout = 180_000) {
  return page.waitForSelector(
    '[data-testid="status-bar"] [data-status="ready"]',
    { timeout },
  );
}

// Opens a route of the app in a fresh document and waits for the engine. Setting the hash on the
// open app and then reloading would race the app: a page that takes its parameters out of the
// address (such as "?login=1") can do so before the reload, which then opens it without them.
export async function openRoute(page, baseUrl, path) {
  await page.goto("about:blank");
  await page.goto(new URL(`/#${path}`, baseUrl).href);
  await untilReady(page);
}

// Calls a command outside the page (no console noise in it) and returns the body of its answer,
// which must be a success.
export async function ipcOk(page, baseUrl, command, args) {
  const r = await page.request.post(new URL(`/ipc/${command}`, baseUrl).href, {
    data: args,
  });
  const body = await r.json();
  assert.equal(r.status(), 200, `${command}: ${JSON.stringify(body)}`);
  return body;
}

// Imports each report through `ipc` (a command that must succeed) and returns the accounts' ids in
// the reports' order; every report must bring trades.
export async function importReports(ipc, files) {
  const ids = [];
  for (const filePath of files) {
    const imported = await ipc("kovra_import_file", { filePath });
    assert.ok(imported.trade_count > 0, `${filePath} imported trades`);
    ids.push(imported.account_id);
  }
  return ids;
}

// Collects the page's console errors and uncaught exceptions into `errors`. The browser reports
// every refused command (a 400 answer) as a failed load; those are answers the page handles, not
// page errors. The entry page may have no icon.
export function watchConsole(page, errors = []) {
  const expected = (m) => {
    const url = m.location()?.url ?? "";
    return (
      /favicon\.ico$/.test(url) ||
      (/Failed to load resource/.test(m.text()) && /\/ipc\//.test(url))
    );
  };
  page.on("console", (m) => {
    if (m.type() === "error" && !expected(m))
      errors.push(`${m.text()} ${m.location()?.url ?? ""}`);
  });
  page.on("pageerror", (e) => errors.push(String(e)));
  return errors;
}

// Calls a back-end command from the page, as the page's own client does: the status and the
// body, parsed where it is JSON.
export function ipcCall(page, name, args) {
  return page.evaluate(
    async ({ name, args }) => {
      const r = await fetch(`/ipc/${encodeURIComponent(name)}`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(args ?? {}),
      });
      const text = await r.text();
      let body = text;
      try {
        body = JSON.parse(text);
      } catch {}
      return { status: r.status, body };
    },
    { name, args },
  );
}

// An init script that records the page's security-policy violations in
// `window.__cspViolations`.
export function cspProbe() {
  window.__cspViolations = [];
  document.addEventListener("securitypolicyviolation", (e) =>
    window.__cspViolations.push(`${e.violatedDirective} ${e.blockedURI}`),
  );
}

// The violations cspProbe recorded on the page so far.
export function cspViolations(page) {
  return page.evaluate(() => window.__cspViolations);
}

// A page of a fresh browser context (with `options` for the context besides its viewport) that
// records its security-policy violations and its console errors in `errors`.
export async function watchedPage(
  browser,
  errors = [],
  viewport = { width: 1400, height: 1000 },
  options = {},
) {
  const context = await browser.newContext({ viewport, ...options });
  await context.addInitScript(cspProbe);
  const page = await context.newPage();
  watchConsole(page, errors);
  return page;
}

// Retries a check every quarter second until it passes or the tries run out.
export async function eventually(page, check, tries = 120) {
  for (let i = 1; ; i++) {
    try {
      return await check();
    } catch (e) {
      if (i >= tries) throw e;
      await page.waitForTimeout(250);
    }
  }
}

// Records the arguments the page sent last with each command, and asks the engine the same, so a
// page's figures can be checked against the engine's answer to the page's own request.
export function commandRecorder(page, baseUrl) {
  const sent = new Map();
  page.on("request", (r) => {
    const m = /\/ipc\/(\w+)$/.exec(r.url());
    if (m && r.method() === "POST") sent.set(m[1], r.postDataJSON() ?? {});
  });
  const answerOf = async (command, check = () => {}) => {
    const args = await eventually(page, () => {
      const a = sent.get(command);
      assert.ok(a, `the page sent ${command}`);
      check(a);
      return a;
    });
    return ipcOk(page, baseUrl, command, args);
  };
  return { sent, answerOf };
}

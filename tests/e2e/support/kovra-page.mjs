// The set-up every browser test of one page shares: a started kovra, a headless chromium and a
// watched page, handed to the test's body; after the body the page must have raised no console
// error and no security-policy violation, and both programs are stopped whatever happened.
import assert from "node:assert/strict";
import { join } from "node:path";
import {
  artifacts,
  cspViolations,
  ipcOk,
  launchBrowser,
  screenshot,
  startKovra,
  watchedPage,
} from "./kovra.mjs";

// A console error of a stopped back end: the page's event stream, or a page chunk it was fetching
// ahead, cut. A test that stops kovra on purpose passes it as `provokedErrors`.
export const streamCut = (e) =>
  /\/(events\?stream=|assets\/[\w-]+\.js$)/.test(e) && /net::ERR_/.test(e);

// An instance the test did not start (its start address): nothing to restart or stop.
const running = (url) => ({
  url,
  origin: new URL(url).origin,
  restart: () => Promise.reject(new Error("an instance the test did not start")),
  stop: async () => {},
});

// Starts what `withKovraPage` hands to its body, for a suite that shares one page between its
// tests (`close()` in its last hook stops both programs); takes the same options but the checks'.
export async function openKovraPage({ kovra, url, viewport, context } = {}) {
  const app = url ? running(url) : await startKovra(kovra);
  let browser;
  try {
    browser = await launchBrowser();
    const errors = [];
    const page = await watchedPage(browser, errors, viewport, context);
    return {
      app,
      browser,
      page,
      errors,
      ipc: (command, args) => ipcOk(page, app.url, command, args),
      shot: (name, options = { fullPage: true }) =>
        screenshot(page, name, options),
      restart: () => app.restart(),
      async close() {
        await browser.close();
        await app.stop();
      },
    };
  } catch (e) {
    await browser?.close();
    await app.stop();
    throw e;
  }
}

// Runs `body({ app, browser, page, errors, ipc, shot, restart })` and returns what it returns:
// `errors` the page's console errors so far, `ipc(command, args)` a command outside the page that
// must succeed, `shot(name, options)` a full-page screenshot kept with the others, `restart()`
// kovra stopped and started again on the same workspace and port (`app` then holds the new run).
// Options: `kovra` for startKovra (its `home` lets several calls in one test start on one home),
// `url` the start address of a kovra already running, used instead of starting one, `viewport`
// and `context` for the page's browser context, `failureShot` the name of the screenshot taken of
// the page as it stood when a check failed, `provokedErrors` a pattern (or a test of one error)
// of the console errors the test causes on purpose (a service answering 503, a back end
// stopped), left out of the check.
export async function withKovraPage(
  body,
  { failureShot, provokedErrors, ...start } = {},
) {
  const kit = await openKovraPage(start);
  const { page, errors } = kit;
  const provoked =
    typeof provokedErrors === "function"
      ? provokedErrors
      : (e) => provokedErrors?.test(e) ?? false;
  try {
    const result = await body(kit);
    assert.deepEqual(
      errors.filter((e) => !provoked(e)),
      [],
      "no console error",
    );
    assert.deepEqual(
      await cspViolations(page),
      [],
      "no security-policy violation",
    );
    return result;
  } catch (e) {
    if (failureShot)
      await page
        .screenshot({
          path: join(artifacts, `${failureShot}.png`),
          fullPage: true,
        })
        .catch(() => undefined);
    throw e;
  } finally {
    await kit.close();
  }
}

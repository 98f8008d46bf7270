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

// Runs `body({ app, browser, page, errors, ipc, shot })`: `errors` the page's console errors so
// far, `ipc(command, args)` a command outside the page that must succeed, `shot(name, options)` a
// full-page screenshot kept with the others. Options: `kovra` for startKovra, `viewport` and
// `context` for the page's browser context, `failureShot` the name of the screenshot taken of the
// page as it stood when a check failed, `provokedErrors` a pattern of the console errors the test
// causes on purpose (a service answering 503), left out of the check.
export async function withKovraPage(
  body,
  { kovra, viewport, context, failureShot, provokedErrors } = {},
) {
  const app = await startKovra(kovra);
  let browser;
  try {
    browser = await launchBrowser();
    const errors = [];
    const page = await watchedPage(browser, errors, viewport, context);
    try {
      await body({
        app,
        browser,
        page,
        errors,
        ipc: (command, args) => ipcOk(page, app.url, command, args),
        shot: (name, options = { fullPage: true }) =>
          screenshot(page, name, options),
      });
      const unexpected = provokedErrors
        ? errors.filter((e) => !provokedErrors.test(e))
        : errors;
      assert.deepEqual(unexpected, [], "no console error");
      assert.deepEqual(
        await cspViolations(page),
        [],
        "no security-policy violation",
      );
    } catch (e) {
      if (failureShot)
        await page
          .screenshot({
            path: join(artifacts, `${failureShot}.png`),
            fullPage: true,
          })
          .catch(() => undefined);
      throw e;
    }
  } finally {
    await browser?.close();
    await app.stop();
  }
}

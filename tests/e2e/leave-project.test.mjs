// Leaving an analysis project in headless chromium against the real `kovra --headless`: the exit
// button on the project chip leaves an account of the project active, so the switcher names it and
// the pages go on showing that account's figures instead of the "no account" state.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  eventually,
  importReports,
  notBuilt,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const reports = [
  realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm"),
  realFixture("mt4_html", "startrader-gbk-magic-comment-rows.htm"),
];

test(
  "leaving a project keeps a scope the pages can show",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, ipc }) => {
      await page.goto(app.url);
      await untilReady(page);
      const ids = await importReports(ipc, reports);
      const accounts = await ipc("kovra_list_accounts_local", {
        archived: false,
        includeLibrary: false,
      });
      // The project lists the second account first: that is the one left active.
      const members = [ids[1], ids[0]];
      const project = await ipc("kovra_create_project", {
        payload: {
          name: "Pair",
          account_ids: members,
          date_from: null,
          date_to: null,
          base_currency: "USD",
          filter: {},
          notes_md: "",
        },
      });
      for (const lang of ["en", "zh"]) {
        await page.evaluate(
          ([p, l]) => {
            localStorage.setItem("kovra.lang", l);
            localStorage.removeItem("kovra-active-account-id");
            localStorage.setItem(
              "kovra-active-project-v1",
              JSON.stringify({
                id: p.id,
                name: p.name,
                accountIds: p.account_ids,
                dateFrom: null,
                dateTo: null,
                filter: {},
                baseCurrency: "USD",
              }),
            );
          },
          [project, lang],
        );
        await openRoute(page, app.url, "/");
        await page.waitForSelector('[data-testid="dashboard"]', { timeout: 60_000 });
        await page.click('[data-testid="leave-project"]');

        await page.waitForSelector('[data-testid="account-switcher"]');
        const left = await page.evaluate(() => ({
          account: localStorage.getItem("kovra-active-account-id"),
          project: localStorage.getItem("kovra-active-project-v1"),
        }));
        assert.deepEqual(left, { account: members[0], project: null });
        const name = accounts.find((a) => a.id === members[0]).name;
        await eventually(page, async () =>
          assert.match(
            await page.textContent('[data-testid="account-switcher"]'),
            new RegExp(name.slice(0, 12).replace(/[.*+?^${}()|[\]\\]/g, "\\$&")),
          ),
        );
        // The page shows the account's figures, not the state of a workspace without accounts.
        await page.waitForSelector('[data-testid="dashboard"]', { timeout: 60_000 });
        assert.equal(await page.locator(".kv-state--no-account").count(), 0);
        await openRoute(page, app.url, "/analysis/risk/equity-control");
        await page.waitForSelector('[data-testid="equity-result"]', { timeout: 60_000 });
        await screenshot(page, `leave-project-${lang}`);
      }
    });
  },
);

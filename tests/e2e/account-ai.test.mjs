// The web account and the platform AI review end to end, in headless chromium against the real
// `kovra --headless` pointed at a fake web account: a wrong password is refused, the sign-in
// dialog opened by "?login=1" signs in, the AI review reserves quota and shows the report, and
// afterwards no password, token or key lies anywhere in the clear.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  existsSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  statSync,
  truncateSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  cspViolations,
  eventually,
  ipcOk,
  notBuilt,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";
import { startUpdateService } from "./support/fake-update-service.mjs";
import { accountRoutes } from "./support/fake-account-service.mjs";

const report = realFixture("mt4_html", "startrader-gbk-magic-comment-rows.htm");
const shot = (page, name) => screenshot(page, `account-ai-${name}`);

function filesUnder(dir) {
  let out = [];
  let entries = [];
  try {
    entries = readdirSync(dir);
  } catch {
    return out;
  }
  for (const name of entries) {
    const p = join(dir, name);
    const st = statSync(p);
    if (st.isDirectory()) out = out.concat(filesUnder(p));
    else if (st.isFile()) out.push(p);
  }
  return out;
}

test(
  "sign in from the settings page, run an AI review and see the quota accounted",
  { skip: notBuilt, timeout: 300_000 },
  async () => {
    const account = accountRoutes();
    // The release it offers is the running one: no update dialog comes up over the pages.
    const service = await startUpdateService({ version: "1.0.131", routes: account.routes });
    const env = { ...service.env, KOVRA_SECRET_SERVICE: "off" };
    const home = mkdtempSync(join(tmpdir(), "kovra-e2e-"));
    let kovra = null;
    try {
      await withKovraPage(
        async ({ app, page, errors }) => {
          kovra = app;
          await page.goto(kovra.url);
          await untilReady(page);
          const imported = await ipcOk(page, kovra.url, "kovra_import_file", {
            filePath: report,
          });
          await page.evaluate(
            (id) => localStorage.setItem("kovra-active-account-id", id),
            imported.account_id,
          );

          // "?login=1" opens the dialog at once and leaves the address.
          await openRoute(page, kovra.url, "/settings?login=1");
          const dialog = page.getByTestId("sign-in-dialog");
          await dialog.waitFor();
          await eventually(page, async () =>
            assert.doesNotMatch(page.url(), /login=1/),
          );
          const submit = page.getByTestId("sign-in-submit");
          assert.equal(
            await submit.isDisabled(),
            true,
            "nothing typed: the button waits",
          );

          // A wrong password is refused; the dialog stays with its fields.
          await page.getByTestId("sign-in-username").fill("  trader  ");
          await page.getByTestId("sign-in-password").fill("wrong-one");
          await submit.click();
          await page.getByText(/网站账号登录失败：/).first().waitFor();
          assert.equal(
            await page.getByTestId("sign-in-username").inputValue(),
            "  trader  ",
          );
          await shot(page, "wrong-password");

          await page.getByTestId("sign-in-password").fill(account.state.password);
          await page.getByTestId("sign-in-password").press("Enter");
          await page.getByText("网站账号已登录").first().waitFor();
          await eventually(page, async () =>
            assert.equal(
              await page.getByTestId("settings-account-name").innerText(),
              "小明",
            ),
          );
          assert.match(
            await page.getByTestId("settings-account-status").innerText(),
            /网站账号已连接/,
          );
          assert.equal(await dialog.count(), 0);
          const login = account.state.requests
            .filter((r) => r.path.endsWith("/sso/login"))
            .at(-1);
          assert.equal(JSON.parse(login.body).username, "trader");
          await shot(page, "signed-in");

          // The AI review: quota read, the review reserves one request, the report shows.
          await openRoute(page, kovra.url, "/analysis/review/ai-suite#llm");
          const chip = page.getByTestId("ai-review-quota-chip");
          await eventually(page, async () =>
            assert.match(await chip.innerText(), /今日 0\/20 次，剩余 20 次/),
          );
          await shot(page, "before-review");
          await page.getByTestId("ai-review-start").click();
          const reportPanel = page.getByTestId("ai-review-report");
          await reportPanel.waitFor({ timeout: 150_000 });
          assert.match(await reportPanel.innerText(), /近期回撤主要来自逆势加仓/);
          await page.getByTestId("ai-review-evidence").waitFor();
          await eventually(page, async () =>
            assert.match(await chip.innerText(), /今日 1\/20 次，剩余 19 次/),
          );
          assert.equal(account.state.used, 1);
          const chat = account.state.requests.filter((r) =>
            r.path.endsWith("/kovra/ai/chat"),
          );
          assert.equal(chat.length, 1);
          const chatBody = JSON.parse(chat[0].body);
          assert.match(chatBody.reservationId, /^res-/);
          assert.ok(
            chatBody.evidence?.recent_30,
            "the engine's evidence goes to the AI",
          );
          assert.match(chat[0].authorization, /^Bearer access-/);
          await shot(page, "report");

          // A follow-up question spends one more.
          await page.getByTestId("ai-review-ask").click();
          await page.getByTestId("ai-review-answer").waitFor({ timeout: 150_000 });
          await eventually(page, async () =>
            assert.match(await chip.innerText(), /今日 2\/20 次/),
          );

          // The page is English as well.
          await page.evaluate(() => localStorage.setItem("kovra.lang", "en"));
          await openRoute(page, kovra.url, "/analysis/review/ai-suite#llm");
          await page.getByText("AI review settings").waitFor();
          await shot(page, "report-en");

          assert.deepEqual(await cspViolations(page), []);
          assert.deepEqual(errors, []);
        },
        { kovra: { env, home } },
      );
    } finally {
      await service.stop();
      // Nothing that was typed or issued lies anywhere in the clear, raw or base64-encoded: the
      // workspace (session file included), the logs and what the app printed.
      const secrets = [account.state.password, ...account.state.issued];
      const haystacks = [kovra?.output.stdout ?? "", kovra?.output.stderr ?? ""];
      for (const f of [
        ...filesUnder(join(home, "workspace")),
        ...filesUnder(join(home, "data")),
      ]) {
        // The database's side files go as the stopped engine closes it, their pages written into
        // the database, which is read here.
        try {
          haystacks.push(readFileSync(f, "latin1"));
        } catch (e) {
          if (e.code !== "ENOENT") throw e;
        }
      }
      rmSync(home, { recursive: true, force: true });
      const all = haystacks.join("\n");
      for (const s of secrets) {
        for (const form of [
          s,
          Buffer.from(s).toString("base64"),
          Buffer.from(s).toString("base64url"),
        ])
          assert.ok(!all.includes(form), `a secret in the clear: ${form}`);
      }
    }
  },
);

// A data protection key cut to 16 bytes can open no session: at the next start it is kept aside,
// a new key is made, and the page tells the user once (a toast wherever they are, and the account
// card until closed); the start after that tells nothing.
test(
  "a damaged data protection key is told once on the page, then not again",
  { skip: notBuilt, timeout: 240_000 },
  async () => {
    const account = accountRoutes();
    const service = await startUpdateService({ version: "1.0.131", routes: account.routes });
    const home = mkdtempSync(join(tmpdir(), "kovra-e2e-"));
    const env = { ...service.env, KOVRA_SECRET_SERVICE: "off" };
    const key = join(home, "data", "Kovra", "protect", "local-secret.key");
    // Starts kovra on the home and opens the settings page once (no reload: a second load would
    // be a second telling); `body` gets the page and the account state the page read at its
    // start. Each page goes before its app stops: its event stream would report the lost server.
    const launch = (body) =>
      withKovraPage(
        async ({ app, page, errors }) => {
          const told = page.waitForResponse((r) => r.url().endsWith("/ipc/kovra_auth_state"));
          // The address carries the start's one-time code; the route rides on it as a fragment.
          await page.goto(`${app.url}#/settings`);
          await untilReady(page);
          const state = await (await told).json();
          await page.getByTestId("settings-account-status").waitFor();
          return body({ app, page, state, errors });
        },
        { kovra: { env, home } },
      );
    const words = /本机数据保护密钥已损坏，已另存为 local-secret\.key\.damaged 并换用新密钥/;
    try {
      await launch(async ({ app, ...first }) => {
        const view = await ipcOk(first.page, app.url, "kovra_auth_login", {
          payload: { username: "trader", password: account.state.password },
        });
        assert.equal(view.authenticated, true);
        assert.deepEqual(view.notices, []);
      });
      assert.equal(statSync(key).size, 32);
      truncateSync(key, 16);

      await launch(async (second) => {
        assert.deepEqual(second.state.notices, [
          { code: "PROTECT.KEY_REPLACED", detail: "local-secret.key.damaged" },
        ]);
        assert.equal(second.state.authenticated, false);
        await second.page.locator("[data-sonner-toast]").filter({ hasText: words }).first().waitFor();
        const notice = second.page.getByTestId("settings-account-notice");
        assert.match(await notice.innerText(), words);
        assert.equal(statSync(`${key}.damaged`).size, 16);
        await shot(second.page, "key-replaced-notice");
        await second.page.getByTestId("settings-account-notice-close").click();
        await eventually(second.page, async () => assert.equal(await notice.count(), 0));
      });

      await launch(async (third) => {
        assert.deepEqual(third.state.notices, []);
        assert.equal(await third.page.getByTestId("settings-account-notice").count(), 0);
        assert.equal(await third.page.locator("[data-sonner-toast]").filter({ hasText: words }).count(), 0);
        assert.ok(!existsSync(`${key}_2.damaged`), "nothing else set aside");
        assert.deepEqual(third.errors, []);
      });
    } finally {
      await service.stop();
      rmSync(home, { recursive: true, force: true });
    }
  },
);

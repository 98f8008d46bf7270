// The application update end to end, in headless chromium against the real `kovra --headless`
// pointed at a fake update service: the silent check finds a signed release, the dialog
// downloads it with visible progress and offers the installation, which hands the verified
// package to the system's opener (a recording stand-in here) and ends the app. The settings
// page renders in the three languages. No console error, no CSP violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { chmodSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { cspViolations, notBuilt, screenshot } from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";
import { startUpdateService } from "./support/fake-update-service.mjs";

const viewport = { width: 1360, height: 860 };

const shot = (page, name) => screenshot(page, `update-${name}`);

test(
  "an update is found, downloaded with progress and handed to the installer",
  { skip: notBuilt, timeout: 120_000 },
  async () => {
    const service = await startUpdateService();
    let record;
    const kovra = {
      env: (home) => {
        const opener = join(home, "fake-opener.sh");
        record = join(home, "opened.txt");
        writeFileSync(
          opener,
          `#!/bin/sh\nprintf '%s\\n' "$#" "$1" > '${record}.part'\nsha256sum "$1" | cut -c1-64 >> '${record}.part'\nmv '${record}.part' '${record}'\n`,
        );
        chmodSync(opener, 0o700);
        return { ...service.env, KOVRA_UPDATE_OPENER: opener };
      },
    };
    try {
      await withKovraPage(
        async ({ app: kovra, page }) => {
          await page.goto(kovra.url);
          // The silent check 2.4 s after start opens the dialog for a version not yet dismissed.
          const dialog = page.getByTestId("update-dialog");
          await dialog.waitFor({ timeout: 20_000 });
          const modal = page.locator('[role="dialog"]');
          await page.getByText("发现新版本 1.0.132").first().waitFor();
          const text = await modal.innerText();
          assert.match(text, /当前版本 1\.0\.131 · 稳定版更新/);
          assert.match(text, /3\.0 MB/);
          assert.match(text, /更快的导入/);
          await shot(page, "found");

          await page.getByTestId("update-download").click();
          const progress = page.getByTestId("update-progress");
          await progress.waitFor({ timeout: 15_000 });
          await page.waitForFunction(() => {
            const p =
              document.querySelector('[data-testid="update-progress"]')
                ?.textContent ?? "";
            const m = p.match(/(\d+)%/);
            return m && Number(m[1]) > 5 && Number(m[1]) < 100;
          });
          assert.match(await progress.innerText(), /正在下载安装包/);
          await shot(page, "downloading");

          const install = page.getByTestId("update-install");
          await install.waitFor({ timeout: 30_000 });
          assert.match(await modal.innerText(), /更新包已通过完整性检查/);
          await shot(page, "downloaded");

          const folder = join(kovra.home, "data", "Kovra", "updates");
          const pkg = join(folder, "kovra-1.0.132-setup.deb");
          assert.equal(
            createHash("sha256").update(readFileSync(pkg)).digest("hex"),
            service.release.sha256,
          );
          const receipt = JSON.parse(
            readFileSync(
              join(folder, "kovra-1.0.132-setup.receipt.json"),
              "utf8",
            ),
          );
          assert.equal(receipt.downloadedSha256, service.release.sha256);

          assert.deepEqual(await cspViolations(page), []);
          await install.click();
          // The app hands the package over and ends about 700 ms later, with exit code 0.
          const code = await Promise.race([
            kovra.exited,
            new Promise((r) => setTimeout(() => r("still running"), 15_000)),
          ]);
          assert.equal(code, 0, kovra.output.stderr);
          const lines = readFileSync(record, "utf8").trim().split("\n");
          assert.deepEqual(lines, ["1", pkg, service.release.sha256]);
        },
        { kovra, viewport },
      );
    } finally {
      await service.stop();
    }
  },
);

test(
  "the settings page renders in three languages",
  { skip: notBuilt, timeout: 120_000 },
  async () => {
    const service = await startUpdateService();
    try {
      await withKovraPage(
        async ({ app: kovra, page }) => {
          await page.goto(kovra.url);
          await page.getByTestId("update-dialog").waitFor({ timeout: 20_000 });
          await page.getByRole("button", { name: "稍后" }).click();
          await page
            .getByTestId("update-dialog")
            .waitFor({ state: "detached" });
          // The status-bar badge opens the dialog again.
          await page.getByTestId("update-badge").click();
          await page.getByTestId("update-dialog").waitFor();
          await page.keyboard.press("Escape");
          await page
            .getByTestId("update-dialog")
            .waitFor({ state: "detached" });
          await page.goto(`${kovra.origin}/#/settings`);
          const expected = {
            zh: [
              "设置",
              "外观",
              "软件更新",
              "官方联系方式与品牌信息",
              "发现新版本 1.0.132",
            ],
            en: [
              "Settings",
              "Appearance",
              "Software Update",
              "Official Contact & Brand Info",
              "New version 1.0.132 available",
            ],
            "zh-TW": [
              "設定",
              "外觀",
              "軟體更新",
              "官方聯絡方式與品牌資訊",
              "發現新版本 1.0.132",
            ],
          };
          for (const lang of ["zh", "en", "zh-TW"]) {
            if (lang !== "zh") {
              await page.getByTestId(`settings-lang-${lang}`).click();
              await page.waitForLoadState("load");
            }
            const settings = page.getByTestId("settings-page");
            await settings.waitFor({ timeout: 20_000 });
            // Let the silent check report the release again after the reload.
            await page
              .getByText(expected[lang][4])
              .first()
              .waitFor({ timeout: 20_000 });
            const dialog = page.locator('[role="dialog"]');
            if (await dialog.count()) await page.keyboard.press("Escape");
            const text = await settings.innerText();
            for (const want of expected[lang])
              assert.ok(text.includes(want), `${lang}: ${want}\n${text}`);
            await shot(page, `settings-${lang}`);
          }
        },
        { kovra: { env: service.env }, viewport },
      );
    } finally {
      await service.stop();
    }
  },
);

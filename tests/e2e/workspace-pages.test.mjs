// The backup, journal, trade calendar, anomaly and projects pages in headless chromium against the
// real `kovra --headless`, on a workspace holding a real MT4 statement: each page shows its result
// with no console error and no security-policy violation; a backup is made, a note deleted, the
// backup restored through its confirmation (the note is back), and the note is still there after
// the application is started again on the same workspace.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  cspViolations,
  notBuilt,
  openRoute,
  realFixture,
  untilReady,
} from "./support/kovra.mjs";
import { streamCut, withKovraPage } from "./support/kovra-page.mjs";

const statement = realFixture(
  "mt4_html",
  "fyntura-open-trades-withdrawals.htm",
);

const NOTE_TITLE = "E2E 周复盘";
const NOTE_BODY = "黄金回撤后减仓，记录心态。";

test(
  "workspace pages: backup and restore, notes across a restart, calendar, anomalies, projects",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, errors: consoleErrors, ipc, shot, restart }) => {
      const ready = () => untilReady(page);
      const open = (path) => openRoute(page, app.url, path);
      const confirmDialog = async (button) => {
        const dialog = page.locator('[role="alertdialog"]');
        await dialog.waitFor();
        await dialog.getByRole("button", { name: button, exact: true }).click();
      };
      const toast = (text) =>
        page
          .locator("[data-sonner-toast]", { hasText: text })
          .first()
          .waitFor({ timeout: 60_000 });
      const noteCard = () =>
        page.locator("[data-note-id]", { hasText: NOTE_TITLE });

      await page.goto(app.url);
      await ready();
      const imported = await ipc("kovra_import_file", { filePath: statement });
      assert.ok(imported.trade_count > 0, "the statement imported trades");
      const accountId = imported.account_id;
      await page.evaluate(
        (id) => localStorage.setItem("kovra-active-account-id", id),
        accountId,
      );

      // Journal: the short path leads to the page; a note is written through its dialog.
      await open("/notes");
      await page.waitForURL(/#\/analysis\/review\/notes/);
      await page.waitForSelector('[data-testid="notes-page"]');
      await page
        .getByText("暂无笔记。点击右上角新建你的第一条复盘。")
        .waitFor();
      await page.click('[data-testid="note-new"]');
      const dialog = page.locator('[data-testid="note-new-dialog"]');
      await dialog.waitFor();
      await page.click('[data-testid="note-create"]');
      await toast("标题不能为空");
      await dialog.locator('input[name="note-title"]').fill(NOTE_TITLE);
      await dialog.locator('textarea[name="note-content"]').fill(NOTE_BODY);
      await dialog.locator('input[name="note-tags"]').fill(" 心态 , , 教训 ");
      await page.click('[data-testid="note-create"]');
      await toast("笔记已创建");
      await noteCard().waitFor();
      assert.match(await noteCard().innerText(), /心态[\s\S]*教训/);
      const stored = await ipc("kovra_notes_list", { accountId });
      assert.deepEqual(
        stored.items.map((n) => [n.title, n.tags]),
        [[NOTE_TITLE, ["心态", "教训"]]],
      );
      await page.fill('input[name="note-search"]', "不存在的关键词");
      await page
        .getByText("暂无笔记。点击右上角新建你的第一条复盘。")
        .waitFor();
      await page.fill('input[name="note-search"]', "减仓");
      await noteCard().waitFor();
      await shot("workspace-notes");

      // Backup: the short path opens the suite's backup tab; a named backup is listed.
      await open("/backup");
      await page.waitForURL(/#\/analysis\/reports\/export#backup/);
      await page.waitForSelector('[data-testid="backup-page"]');
      await page.getByText("暂无备份").waitFor();
      await page.fill('input[name="backup-name"]', "e2e-snapshot");
      await page.click('[data-testid="backup-create"]');
      await toast("备份成功: e2e-snapshot");
      const row = page.locator('[data-backup="e2e-snapshot"]');
      await row.waitFor();
      assert.match(await row.innerText(), /\d+(\.\d)? (B|KB|MB)/);
      await shot("workspace-backup");

      // The note is deleted after its confirmation...
      await open("/analysis/review/notes");
      await noteCard().waitFor();
      await noteCard().locator('[data-testid="note-delete"]').click();
      await confirmDialog("删除");
      await toast("已删除");
      await page
        .getByText("暂无笔记。点击右上角新建你的第一条复盘。")
        .waitFor();

      // ...and comes back with the restore: refusing the confirmation changes nothing.
      await open("/analysis/reports/export#backup");
      await row.waitFor();
      await row.locator('[data-testid="backup-restore"]').click();
      await confirmDialog("取消");
      assert.equal(
        (await ipc("kovra_notes_list", { accountId })).items.length,
        0,
      );
      await row.locator('[data-testid="backup-restore"]').click();
      await page.getByText("系统会先校验备份完整性").waitFor();
      await shot("workspace-backup-confirm");
      await confirmDialog("还原");
      await toast("已从备份 e2e-snapshot 还原");
      assert.equal(
        await page.evaluate(() =>
          localStorage.getItem("kovra-active-account-id"),
        ),
        accountId,
      );
      await open("/analysis/review/notes");
      await noteCard().waitFor();

      // Trade calendar: it jumps to the statement's latest trade month and opens a day.
      await open("/calendar");
      await page.waitForURL(/#\/analysis\/overview\/calendar/);
      await page.waitForSelector('[data-testid="calendar-summary"]', {
        timeout: 60_000,
      });
      const daily = await ipc("kovra_calendar_daily", { accountId });
      const latest = daily.year_month_pairs[0];
      await page
        .getByTestId("calendar-month")
        .filter({ hasText: `${latest.year} 年 ${latest.month} 月` })
        .waitFor();
      const tradeDay = page.locator("[data-date]:not([disabled])").first();
      const date = await tradeDay.getAttribute("data-date");
      await tradeDay.click();
      await page.getByText(`${date} 交易详情`).waitFor();
      await shot("workspace-calendar-day");
      await page.keyboard.press("Escape");
      await page.click('[data-testid="calendar-events-toggle"]');
      await page.fill('input[name="event-date"]', date);
      await page.fill('input[name="event-name"]', "NFP");
      await page.fill('input[name="event-currency"]', "usd");
      await page.click('[data-testid="event-add"]');
      await toast("事件已添加");
      await page
        .locator('[data-testid="calendar-events-table"]', { hasText: "NFP" })
        .waitFor();
      await page.locator('[data-testid="calendar-comparison"]').waitFor();
      await shot("workspace-calendar");

      // Anomalies: the short path opens the suite's anomaly tab with the engine's total.
      await open("/anomalies");
      await page.waitForURL(/#\/analysis\/behavior\/anomaly-cost#anomaly/);
      await page.waitForSelector('[data-testid="anomalies-page"]', {
        timeout: 60_000,
      });
      const anomalies = await ipc("kovra_detect_anomalies", { accountId });
      const total = [
        "iqr_profit",
        "zscore_profit",
        "size_jumps",
        "duration_jumps",
      ].reduce((n, k) => n + (anomalies[k]?.count ?? 0), 0);
      assert.match(
        await page.getByTestId("anomaly-total").innerText(),
        new RegExp(`共发现\\s*${total}\\s*个异常项`),
      );
      await shot("workspace-anomalies");

      // Projects: the form's checks, then a saved scenario becomes the active project.
      await open("/projects");
      await page.waitForSelector('[data-testid="projects-page"]');
      await page.getByText("还没有分析场景").waitFor();
      await page.click('[data-testid="project-new"]');
      await page.fill('input[name="project-name"]', "E2E 场景");
      await page.click('[data-testid="project-save"]');
      await page
        .getByTestId("project-form-error")
        .filter({ hasText: "请至少选择一个账户。" })
        .waitFor();
      await page
        .locator('[data-testid="project-accounts"] button')
        .first()
        .click();
      await page.fill('input[name="project-magics"]', "101, 7x");
      await page.click('[data-testid="project-save"]');
      await page
        .getByTestId("project-form-error")
        .filter({ hasText: "7x" })
        .waitFor();
      await page.fill('input[name="project-magics"]', "");
      await page.fill('input[name="project-symbols"]', " eurusd ");
      await page.click('[data-testid="project-save"]');
      await toast("分析场景已创建并加载");
      const card = page.locator('[data-project="E2E 场景"]');
      await card.getByText("当前场景").waitFor();
      assert.match(await card.innerText(), /品种 EURUSD/);
      const active = await page.evaluate(() =>
        JSON.parse(localStorage.getItem("kovra-active-project-v1")),
      );
      assert.equal(active.name, "E2E 场景");
      assert.deepEqual(active.accountIds, [accountId]);
      await shot("workspace-projects");
      await card.getByTestId("project-delete").click();
      await confirmDialog("删除");
      await toast("已删除分析场景");
      await page.getByText("还没有分析场景").waitFor();
      assert.equal(
        await page.evaluate(() =>
          localStorage.getItem("kovra-active-project-v1"),
        ),
        null,
      );

      // The other two languages.
      for (const [lang, title] of [
        ["en", "Workspace backup and restore"],
        ["zh-TW", "工作區備份與還原"],
      ]) {
        await page.evaluate((l) => localStorage.setItem("kovra.lang", l), lang);
        await open("/analysis/reports/export#backup");
        await page.getByText(title).waitFor();
        await shot(`workspace-backup-${lang}`);
      }
      await page.evaluate(() => localStorage.setItem("kovra.lang", "zh"));

      const violations = await cspViolations(page);
      assert.deepEqual(violations, []);

      assert.deepEqual(consoleErrors, []);

      // A second start on the same workspace (and port, so the page keeps its storage). The
      // page's event stream, and a page chunk it was fetching ahead, are cut while the
      // application is down; nothing else may fail.
      await restart();
      await page.goto(app.url);
      await ready();
      await open("/analysis/review/notes");
      await noteCard().waitFor({ timeout: 60_000 });
      assert.match(await noteCard().innerText(), /减仓/);
      await shot("workspace-notes-after-restart");
      assert.deepEqual(await cspViolations(page), []);
      assert.deepEqual(
        consoleErrors.filter((e) => !streamCut(e)),
        [],
      );
    }, { provokedErrors: streamCut });
  },
);

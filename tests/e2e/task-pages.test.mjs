// The Monte Carlo, what-if and risk-budget pages in headless chromium against the real
// `kovra --headless`, on a workspace holding a real tester report: each page runs its engine
// task to the end with visible progress and shows the task's own result; a cancelled task stays
// cancelled and is no longer polled; the pages read in each language, with no console error and
// no security-policy violation.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  fixed,
  ipcOk,
  notBuilt,
  numberIn,
  realFixture,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture(
  "mt5_strategy_tester_html",
  "metaquotes-demo-1001-trades-hedge.html",
);

test(
  "task pages run, follow, cancel and show their engine tasks",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page, shot }) => {
      const ready = () => untilReady(page);
      const ipc = (command, args) => ipcOk(page, app.url, command, args);

      // The tasks the pages start (by kind) and the records their polls read (by task id).
      const started = [];
      const records = new Map();
      let polls = 0;
      page.on("response", async (r) => {
        const m = /\/ipc\/(kovra_run_task|kovra_get_task_result)$/.exec(
          r.url(),
        );
        if (!m || r.request().method() !== "POST" || r.status() !== 200) return;
        const body = await r.json().catch(() => null);
        if (!body) return;
        if (m[1] === "kovra_run_task")
          started.push({
            kind: r.request().postDataJSON().kind,
            params: r.request().postDataJSON().params,
            id: body.task_id,
          });
        else records.set(body.task_id, body);
      });
      page.on("request", (r) => {
        if (/\/ipc\/kovra_get_task_result$/.test(r.url())) polls += 1;
      });
      const lastTask = (kind) => {
        const all = started.filter((s) => s.kind === kind);
        assert.ok(all.length > 0, `a ${kind} task was started`);
        return all[all.length - 1].id;
      };
      const finalRecord = async (kind) => {
        const id = lastTask(kind);
        for (
          let i = 0;
          i < 100 &&
          !["completed", "failed", "cancelled"].includes(
            records.get(id)?.status,
          );
          i++
        )
          await page.waitForTimeout(100);
        return records.get(id);
      };

      await page.goto(app.url);
      await ready();
      const imported = await ipc("kovra_import_file", { filePath: report });
      assert.ok(imported.trade_count > 0, "the report imported trades");
      const select = (lang) =>
        page.evaluate(
          ([id, l]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra.lang", l);
          },
          [imported.account_id, lang],
        );
      await select("zh");
      await page.reload();
      await ready();

      // Monte Carlo, reached from the navigation.
      // The simulation section from the sidebar opens on its first sub-page, Monte Carlo.
      await page.click(
        'nav button[aria-label="情景检验"], nav button:has-text("情景检验")',
      );
      const mcItem = page.locator('nav button:text-is("蒙特卡洛")');
      if (await mcItem.isVisible()) await mcItem.click();
      await page.waitForURL(/#\/analysis\/simulate\/montecarlo$/);
      await page.waitForSelector('[data-testid="montecarlo-page"]');
      // A typed number is kept inside its limits once the field is left.
      await page.fill('[data-testid="mc-simulations"]', "50000");
      await page.click('[data-testid="mc-inputs"]', {
        position: { x: 2, y: 2 },
      });
      assert.equal(
        await page.inputValue('[data-testid="mc-simulations"]'),
        "10000",
      );
      await page.fill('[data-testid="mc-simulations"]', "1000");
      await page.click('[data-testid="mc-inputs"]', {
        position: { x: 2, y: 2 },
      });
      await page.click('[data-testid="mc-run"]');
      await page.waitForSelector('[data-testid="task-progress"]');
      assert.match(
        await page.textContent('[data-testid="task-percent"]'),
        /^\d+%$/,
      );
      await shot("task-montecarlo-progress");
      await page.waitForSelector('[data-testid="mc-path-canvas"]', {
        timeout: 180_000,
      });
      await page.waitForSelector('[data-testid="task-progress"]', {
        state: "detached",
      });
      const mc = await finalRecord("montecarlo");
      assert.equal(mc.status, "completed");
      assert.equal(mc.result.iterations, 1000);
      assert.equal(
        numberIn(await page.textContent('[data-figure="p50"] .kv-kpi__value')),
        fixed(mc.result.percentiles_equity.p50),
        "the median final equity of the task",
      );
      assert.ok(
        await page.$eval(
          '[data-testid="mc-path-canvas"]',
          (c) => c.width > 0 && c.height > 0,
        ),
        "the path cloud is drawn",
      );
      assert.equal(
        await page.locator('[data-testid="mc-pct-equity"] tr').count(),
        Object.keys(mc.result.percentiles_equity).length,
      );
      await shot("task-montecarlo-result");

      // Coming back with the same inputs shows the stored result without a new run.
      const runs = started.length;
      await page.reload();
      await ready();
      await page.waitForSelector('[data-testid="mc-outcomes"]');
      assert.equal(started.length, runs, "no new run on return");

      // What-if: one rule, then the six ready-made scenarios.
      // What-if: two sub-pages on, through the section's next-page button.
      // Pages left stay mounted, hidden, so each click names the button by the page it leads to:
      // a bare visible match may still take the header of the page being left, just before it
      // is hidden, and then wait on it for ever.
      for (const [sub, label] of [
        ["walkforward", "前后验证"],
        ["whatif", "假设分析"],
      ]) {
        await page.click(
          `button[aria-label="下一页"][title="下一页：${label}"]`,
        );
        await page.waitForURL(new RegExp(`#/analysis/simulate/${sub}$`));
      }
      await page.waitForSelector('[data-testid="whatif-page"]');
      await page.check('[data-testid="whatif-rule-removeTopLoss"]');
      // A short run may end before the browser is polled, so its progress panel is watched for
      // from before the click rather than waited on.
      await page.evaluate(() => {
        window.sawTaskProgress = false;
        const look = () => {
          if (document.querySelector('[data-testid="task-progress"]'))
            window.sawTaskProgress = true;
        };
        new MutationObserver(look).observe(document.body, {
          childList: true,
          subtree: true,
        });
      });
      await page.click('[data-testid="whatif-run"]');
      await page.waitForSelector('[data-testid="whatif-chart"] canvas', {
        timeout: 180_000,
      });
      assert.ok(
        await page.evaluate(() => window.sawTaskProgress),
        "the run's progress was shown",
      );
      const wi = await finalRecord("whatif");
      assert.equal(wi.status, "completed");
      assert.equal(
        numberIn(
          await page.textContent(
            '[data-testid="whatif-diff"] [data-row="net"] td:nth-child(4)',
          ),
        ),
        fixed(wi.result.diff.net_profit_delta),
        "the net profit change of the task",
      );
      assert.equal(
        numberIn(
          await page.textContent(
            '[data-testid="whatif-diff"] [data-row="trades"] td:nth-child(3)',
          ),
        ),
        wi.result.modified.trade_count,
      );
      // Each rule's effect and the trades it removed, named as the trade list names them.
      const first = wi.result.scenarios[0];
      assert.equal(first.rule_effects.length, 1);
      assert.equal(first.rule_effects[0].removed_trades, 3);
      assert.equal(
        await page
          .locator('[data-testid="whatif-rule-effects"] tbody tr')
          .count(),
        1,
      );
      assert.equal(
        await page.locator('[data-testid="whatif-affected"] tbody tr').count(),
        first.affected_trades.length,
      );
      assert.equal(
        await page.textContent(
          '[data-testid="whatif-affected"] tbody tr:first-child td:first-child',
        ),
        String(first.affected_trades[0].ticket),
      );
      await shot("task-whatif-result");
      const headline = await page.textContent(
        '[data-testid="whatif-headline"]',
      );
      // The curves of a history of months stand on its dates, not on a count of seconds.
      assert.match(
        String(wi.result.curves.modified.at(-1).time),
        /^\d{4}-\d\d-\d\dT/,
      );
      await page.click('[data-testid="whatif-compare"]');
      await page.waitForSelector('[data-testid="whatif-comparison"]', {
        timeout: 180_000,
      });
      assert.equal(
        await page
          .locator('[data-testid="whatif-comparison"] tbody tr')
          .count(),
        6,
      );
      await page.waitForSelector('[data-testid="whatif-insight"]');
      // The comparison leaves the headline with the scenario the form still shows.
      assert.equal(
        await page.textContent('[data-testid="whatif-headline"]'),
        headline,
      );
      assert.equal(
        numberIn(
          await page.textContent(
            '[data-testid="whatif-diff"] [data-row="net"] td:nth-child(4)',
          ),
        ),
        fixed(wi.result.diff.net_profit_delta),
      );
      await shot("task-whatif-presets");

      // Risk budget: a long search is cancelled and stays cancelled; the default one completes.
      await page.goto(
        new URL("/#/analysis/professional/risk-budget", app.url).href,
      );
      await page.waitForSelector('[data-testid="risk-budget-page"]');
      // The scan's work is bounded, so even the widest grid may end before a click lands. A run
      // that finished first is run again behind scans of its own started here, which keep the
      // engine's task workers busy: the page's scan then waits its turn, and a cancel reaches it.
      await page.fill('[data-testid="rb-iterations"]', "10000");
      await page.fill('[data-testid="rb-stepRiskPct"]', "0.01");
      await page.fill('[data-testid="rb-minRiskPct"]', "0.01");
      await page.fill('[data-testid="rb-maxRiskPct"]', "4");
      const progress = page.locator('[data-testid="task-progress"]');
      let cancelled = false;
      const blockers = [];
      for (let attempt = 0; attempt < 8 && !cancelled; attempt++) {
        if (attempt > 0) {
          const { params } = started
            .filter((s) => s.kind === "risk_budget")
            .at(-1);
          for (let i = 0; i < 6; i++)
            blockers.push(
              (await ipc("kovra_run_task", { kind: "risk_budget", params }))
                .task_id,
            );
        }
        await page.click('[data-testid="rb-run"]');
        // The cancel button is there only while the task runs.
        const clicked = await page
          .click('[data-testid="task-cancel"]', { timeout: 10_000 })
          .then(() => true)
          .catch(() => false);
        if (!clicked) continue;
        await page.waitForTimeout(300);
        const requested = await page.textContent(
          '[data-testid="task-message"]',
        );
        const statusNow = await progress.getAttribute("data-status");
        await page.waitForSelector(
          '[data-testid="task-progress"]:is([data-status="cancelled"], [data-status="completed"])',
          { timeout: 120_000 },
        );
        cancelled =
          (await progress.getAttribute("data-status")) === "cancelled";
        if (cancelled) {
          await shot("task-risk-budget-cancel-requested");
          assert.ok(
            requested.includes("已请求取消") || statusNow === "cancelled",
            `cancel requested: ${requested} (${statusNow})`,
          );
        }
      }
      assert.ok(cancelled, "a scan was cancelled while it ran");
      for (const taskId of blockers) await ipc("kovra_cancel_task", { taskId });
      const cancelledId = lastTask("risk_budget");
      const pollsAtEnd = polls;
      await page.waitForTimeout(2_000);
      assert.equal(polls, pollsAtEnd, "a cancelled task is no longer polled");
      assert.equal(
        (await ipc("kovra_get_task_result", { taskId: cancelledId })).status,
        "cancelled",
      );
      assert.equal(
        await page.getAttribute('[data-testid="task-progress"]', "data-status"),
        "cancelled",
      );
      // The ended scan says so in the page's words, with no stale count or percentage.
      assert.equal(
        await page.textContent('[data-testid="task-status"]'),
        "已取消",
      );
      assert.match(
        await page.textContent('[data-testid="task-message"]'),
        /任务已取消/,
      );
      assert.equal(
        await page.locator('[data-testid="task-percent"]').count(),
        0,
      );
      await shot("task-risk-budget-cancelled");
      // A grid past the engine's 400 candidates is refused by the form, in the page's words.
      await page.fill('[data-testid="rb-maxRiskPct"]', "5");
      await page.waitForSelector('[data-testid="rb-input-problem"]');
      assert.match(
        await page.textContent('[data-testid="rb-input-problem"]'),
        /风险网格超过 400 个候选档位/,
      );
      assert.ok(await page.isDisabled('[data-testid="rb-run"]'));

      await page.reload();
      await ready();
      await page.waitForSelector('[data-testid="risk-budget-page"]');
      await page.click('[data-testid="rb-run"]');
      await page.waitForSelector('[data-testid="task-progress"]');
      await page.waitForSelector('[data-testid="rb-candidates"]', {
        timeout: 180_000,
      });
      const rb = await finalRecord("risk_budget");
      assert.equal(rb.status, "completed");
      assert.equal(
        await page.locator('[data-testid="rb-candidates"] tbody tr').count(),
        rb.result.candidates.length,
      );
      assert.equal(
        await page.getAttribute('[data-testid="task-progress"]', "data-status"),
        "completed",
      );
      assert.equal(
        await page.textContent('[data-testid="task-percent"]'),
        "100%",
      );
      assert.equal(
        await page.textContent('[data-testid="task-status"]'),
        "已完成",
      );
      assert.doesNotMatch(
        await page.textContent('[data-testid="task-message"]'),
        /正在扫描/,
      );
      await shot("task-risk-budget-result");

      // The other languages: the stored results, with the page's own texts translated.
      for (const [lang, run, cancel] of [
        ["en", "Run simulation", "Run risk budget"],
        ["zh-TW", "執行模擬", "執行風險預算"],
      ]) {
        await select(lang);
        await page.goto(
          new URL("/#/analysis/simulate/montecarlo", app.url).href,
        );
        await page.reload();
        await ready();
        await page.waitForSelector('[data-testid="mc-outcomes"]');
        assert.equal(
          (await page.textContent('[data-testid="mc-run"]')).trim(),
          run,
        );
        await shot(`task-montecarlo-${lang}`);
        await page.goto(
          new URL("/#/analysis/professional/risk-budget", app.url).href,
        );
        await page.waitForSelector('[data-testid="rb-candidates"]');
        assert.equal(
          (await page.textContent('[data-testid="rb-run"]')).trim(),
          cancel,
        );
        if (lang === "en") {
          // The engine's method notes and limits come with codes: none is left in Chinese.
          const chinese = await page.evaluate(() =>
            document
              .querySelector('[data-testid="risk-budget-page"]')
              .innerText.split("\n")
              .filter((l) => /[\u3400-\u9fff]/.test(l)),
          );
          assert.deepEqual(chinese, [], "the risk budget in English");
        }
      }
    });
  },
);

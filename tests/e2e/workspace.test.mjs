// Backups and background tasks through the page's bridge: a backup made and restored, and each
// task kind started, followed by its events and polled to its end.
import { test } from "node:test";
import assert from "node:assert/strict";
import { ipcCall, notBuilt } from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const TASK_EVENTS = [
  "kovra-task-progress",
  "kovra-task-completed",
  "kovra-task-failed",
];

test(
  "backups and tasks through the bridge",
  { skip: notBuilt, timeout: 180_000 },
  (t) =>
    withKovraPage(async ({ app, page }) => {
      const call = (name, args) => ipcCall(page, name, args);

      const ok = async (name, args) => {
        const r = await call(name, args);
        assert.equal(r.status, 200, `${name}: ${JSON.stringify(r.body)}`);
        return r.body;
      };

      const untilFinal = async (taskId) => {
        for (let i = 0; i < 600; i++) {
          const rec = await ok("kovra_get_task_result", { taskId });
          if (["completed", "failed", "cancelled"].includes(rec.status))
            return rec;
          await new Promise((r) => setTimeout(r, 100));
        }
        throw new Error(`task ${taskId} never ended`);
      };

      let accountId;

      await page.goto(app.url, { waitUntil: "load" });
      await ok("kovra_ensure_sidecar_ready", {});
      accountId = (await ok("kovra_create_sample_data", {})).account_id;
      // The page's event stream, listening to the task events.
      await page.evaluate(async (names) => {
        window.__taskEvents = [];
        const source = new EventSource("/events?stream=e2e-tasks");
        await new Promise((resolve) =>
          source.addEventListener("kovra-stream-open", resolve, { once: true }),
        );
        for (const name of names) {
          source.addEventListener(name, (e) =>
            window.__taskEvents.push({ name, payload: JSON.parse(e.data) }),
          );
          await fetch(`/ipc/${encodeURIComponent("plugin:event|listen")}`, {
            method: "POST",
            body: JSON.stringify({ event: name, stream: "e2e-tasks" }),
          });
        }
      }, TASK_EVENTS);

      await t.test(
        "a backup made through the bridge restores the workspace",
        async () => {
          const made = await ok("kovra_create_backup", { name: "e2e 备份" });
          assert.equal(made.name, "e2e 备份");
          assert.ok(made.size > 0);
          const list = await ok("kovra_list_backups", {});
          assert.deepEqual(
            list.map((b) => b.path),
            [made.path],
          );
          assert.equal(list[0].created_at.length >= 19, true);

          await ok("kovra_notes_create", {
            title: "after the backup",
            accountId,
          });
          assert.equal(
            (await ok("kovra_notes_list", { accountId })).items.length,
            1,
          );

          const restored = await ok("kovra_restore_backup", {
            path: made.path,
          });
          assert.equal(typeof restored.note, "string");
          assert.equal(
            (await ok("kovra_notes_list", { accountId })).items.length,
            0,
          );
          const accounts = await ok("kovra_list_accounts_local", {
            archived: false,
          });
          assert.ok(accounts.some((a) => a.id === accountId));

          const refused = await call("kovra_restore_backup", {
            path: "/etc/passwd",
          });
          assert.equal(refused.status, 400);
          const missing = await call("kovra_restore_backup", {});
          assert.equal(missing.status, 400);
        },
      );

      await t.test(
        "each task kind runs to its end with its events",
        async () => {
          const kinds = {
            risk_budget: {
              account_id: accountId,
              min_risk_pct: 0.25,
              max_risk_pct: 3,
              step_risk_pct: 0.25,
              iterations: 1000,
              initial_balance: 10000,
              seed: 42,
              ruin_floor_pct: 50,
              max_drawdown_pct: 30,
              max_ruin_probability: 0.05,
              max_oos_drawdown_pct: 30,
              min_oos_return_pct: 0,
              oos_ratio: 0.3,
            },
            montecarlo: {
              account_id: accountId,
              iterations: 1000,
              mode: "reshuffle",
              sizing_mode: "fixed_lot",
              initial_balance: 10000,
              ruin_floor_pct: 50,
              skip_pct: 0,
              max_curves: 200,
            },
            whatif: {
              account_id: accountId,
              initial_balance: 10000,
              transforms: [
                {
                  type: "composite",
                  label: "no worst",
                  rules: [{ type: "remove_top_loss", n: 1 }],
                },
              ],
            },
          };
          for (const [kind, params] of Object.entries(kinds)) {
            const started = await ok("kovra_run_task", { kind, params });
            assert.equal(started.kind, kind);
            const rec = await untilFinal(started.task_id);
            const events = await page.evaluate(
              (id) =>
                window.__taskEvents.filter((e) => e.payload.task_id === id),
              started.task_id,
            );
            assert.ok(
              events.some((e) => e.name === "kovra-task-progress"),
              `${kind}: no progress event`,
            );
            if (kind === "risk_budget") {
              assert.equal(rec.status, "completed", JSON.stringify(rec.error));
              assert.equal(rec.result.available, true);
              assert.equal(rec.result.candidates.length, 12);
            }
            assert.equal(rec.status, "completed", JSON.stringify(rec.error));
            assert.ok(events.some((e) => e.name === "kovra-task-completed"));
            assert.equal(typeof rec.result, "object");
          }
        },
      );

      await t.test(
        "a task cancelled while it runs ends cancelled",
        async () => {
          const started = await ok("kovra_run_task", {
            kind: "risk_budget",
            params: {
              account_id: accountId,
              iterations: 100000,
              max_risk_pct: 30,
            },
          });
          await ok("kovra_cancel_task", { taskId: started.task_id });
          const rec = await untilFinal(started.task_id);
          assert.equal(rec.status, "cancelled");
          assert.equal(rec.result, null);
        },
      );
    }),
);

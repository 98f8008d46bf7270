// The app starts its shipped engine offline through the bridge: kovra_ensure_sidecar_ready
// resolves once the engine has answered its "system.ping", and the page hears "ready".
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { startKovra } from "./support/kovra.mjs";

// Reads server-sent events until `accept` takes one, within a bounded time.
async function waitForEvent(response, accept, timeoutMs) {
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let buffer = "";
  let timer;
  const expired = new Promise((resolve) => {
    timer = setTimeout(() => resolve({ expired: true }), timeoutMs);
  });
  try {
    for (;;) {
      const next = await Promise.race([reader.read(), expired]);
      if (next.expired || next.done) return false;
      buffer += decoder.decode(next.value, { stream: true });
      let end;
      while ((end = buffer.indexOf("\n\n")) >= 0) {
        const block = buffer.slice(0, end);
        buffer = buffer.slice(end + 2);
        const name = block.match(/^event: (.*)$/m)?.[1];
        const data = block.match(/^data: (.*)$/m)?.[1];
        if (name && data !== undefined && accept(name, JSON.parse(data))) return true;
      }
    }
  } finally {
    clearTimeout(timer);
    await reader.cancel().catch(() => {});
  }
}

function engineProcesses(home) {
  try {
    return execFileSync("pgrep", ["-f", "kovra-analyzer"], { encoding: "utf8" })
      .split("\n")
      .filter(Boolean)
      .filter((pid) => {
        try {
          return execFileSync("cat", [`/proc/${pid}/environ`], { encoding: "utf8" }).includes(home);
        } catch {
          return false;
        }
      });
  } catch {
    return [];
  }
}

test(
  "the shipped engine starts offline and answers through the bridge",
  { timeout: 60_000 },
  async () => {
    const app = await startKovra();
    try {
      const entry = await fetch(app.url, { redirect: "manual" });
      const cookie = entry.headers.get("set-cookie")?.split(";")[0];
      assert.ok(cookie?.startsWith("kovra_session="), "the one-time code gives the session cookie");
      const headers = { cookie, "content-type": "application/json" };
      const invoke = (name, args = {}) =>
        fetch(`${app.origin}/ipc/${encodeURIComponent(name)}`, {
          method: "POST",
          headers,
          body: JSON.stringify(args),
        });

      const events = await fetch(`${app.origin}/events?stream=e2e-sidecar`, {
        headers: { cookie },
      });
      assert.equal(events.status, 200);
      const listen = await invoke("plugin:event|listen", {
        event: "kovra-sidecar-status",
        stream: "e2e-sidecar",
      });
      assert.equal(listen.status, 200);
      const heardReady = waitForEvent(
        events,
        (name, payload) => name === "kovra-sidecar-status" && payload.status === "ready",
        30_000,
      );

      const ready = await invoke("kovra_ensure_sidecar_ready");
      assert.equal(ready.status, 200, await ready.clone().text());
      assert.equal(await ready.json(), null);
      assert.ok(await heardReady, "the page hears the engine become ready");

      const status = await invoke("kovra_sidecar_component_status");
      assert.equal(status.status, 200);
      const record = await status.json();
      assert.equal(record.source, "bundled");
      assert.equal(record.installed, true);

      // Ready already: the second call resolves at once.
      const again = await invoke("kovra_ensure_sidecar_ready");
      assert.equal(again.status, 200);
      assert.equal(engineProcesses(app.home).length, 1, "one engine runs for the app");
    } finally {
      await app.stop();
    }
    // The engine does not outlive the app that started it.
    for (let i = 0; i < 50 && engineProcesses(app.home).length > 0; i++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(engineProcesses(app.home).length, 0);
  },
);

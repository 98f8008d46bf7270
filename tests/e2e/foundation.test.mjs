// The real kovra in headless chromium: the page loads under its policy, commands pass the bridge,
// events stream back, and requests without the secret or from another origin are refused.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { runKovra } from "./support/kovra.mjs";
import { openKovraPage } from "./support/kovra-page.mjs";

describe("kovra in a browser", () => {
  let kit;
  let app;
  let page;
  const problems = [];

  before(async () => {
    // One page for the whole suite, of the browser's default size.
    kit = await openKovraPage({ viewport: { width: 1280, height: 720 } });
    ({ app, page } = kit);
    page.on("console", (msg) => {
      if (msg.type() !== "error" && msg.type() !== "warning") return;
      // A refused command answers 400, which the browser reports as a failed load; commands the
      // page calls before their subsystem is built are refused that way.
      if (/Failed to load resource/.test(msg.text()) && /\/ipc\//.test(msg.location().url ?? ""))
        return;
      problems.push(`${msg.type()}: ${msg.text()} (${msg.location().url ?? ""})`);
    });
    page.on("pageerror", (err) => problems.push(`pageerror: ${err.message}`));
    await page.addInitScript(() => {
      document.addEventListener("securitypolicyviolation", (e) => {
        console.error(`csp violation: ${e.violatedDirective} ${e.blockedURI}`);
      });
    });
    const response = await page.goto(app.url, { waitUntil: "load" });
    assert.equal(response.status(), 200);
  });

  after(async () => {
    await kit?.close();
  });

  test("the page loads under its policy without errors", async () => {
    assert.equal(page.url(), `${app.origin}/`);
    await page.waitForFunction(() => document.documentElement.classList.contains("light"));
    await page.waitForTimeout(300);
    assert.deepEqual(problems, []);
    const response = await page.request.get(`${app.origin}/`);
    const policy = response.headers()["content-security-policy"];
    assert.match(policy, /script-src 'self'( 'sha256-[A-Za-z0-9+/=]+')+/);
    assert.match(policy, /style-src 'self' 'unsafe-inline' 'nonce-\d+'/);
    assert.match(policy, /connect-src 'self'/);
  });

  test("the theme script paints the stored theme before the interface runs", async () => {
    const cases = [
      { stored: null, scheme: "light", first: "light" },
      { stored: "dark", scheme: "light", first: "dark" },
      { stored: "blue", scheme: "dark", first: "light" },
      { stored: "system", scheme: "dark", first: "dark" },
      { stored: "system", scheme: "light", first: "light" },
    ];
    for (const c of cases) {
      const p = await page.context().newPage();
      await p.emulateMedia({ colorScheme: c.scheme });
      await p.addInitScript((stored) => {
        if (stored === null) localStorage.removeItem("kovra-theme");
        else localStorage.setItem("kovra-theme", stored);
        new MutationObserver((records, observer) => {
          if (!records.some((r) => r.target === document.documentElement)) return;
          window.__firstTheme = document.documentElement.className;
          observer.disconnect();
        }).observe(document, { attributes: true, subtree: true, attributeFilter: ["class"] });
      }, c.stored);
      await p.goto(`${app.origin}/`, { waitUntil: "load" });
      assert.equal(await p.evaluate(() => window.__firstTheme), c.first, JSON.stringify(c));
      await p.close();
    }
  });

  test("the entry page paints the frame as stored before the interface runs, which replaces it", async () => {
    const cases = [
      {
        stored: {},
        hash: "",
        lang: "zh-CN",
        width: 184,
        text: "工作总览",
        deep: false,
      },
      {
        stored: { "kovra.lang": "en", "kovra-sidebar-expanded": "false" },
        hash: "",
        lang: "en",
        width: 56,
        text: "Preparing analysis data",
        deep: false,
      },
      {
        stored: { "kovra.lang": "zh-TW" },
        hash: "#/analysis/risk",
        lang: "zh-TW",
        width: 184,
        text: "工作总览",
        deep: true,
      },
    ];
    for (const c of cases) {
      const p = await page.context().newPage();
      const seen = [];
      p.on("pageerror", (err) => seen.push(err.message));
      p.on(
        "console",
        (m) => m.type() === "error" && /csp|policy/i.test(m.text()) && seen.push(m.text()),
      );
      await p.addInitScript((stored) => {
        localStorage.clear();
        for (const [k, v] of Object.entries(stored)) localStorage.setItem(k, v);
        document.addEventListener("securitypolicyviolation", (e) =>
          console.error(`csp violation: ${e.violatedDirective} ${e.blockedURI}`),
        );
      }, c.stored);
      // The interface's entry script is held back until the painted frame has been read.
      let release;
      const held = new Promise((r) => (release = r));
      await p.route(/\/assets\/index-[^/]+\.js$/, async (route) => {
        await held;
        await route.continue();
      });
      await p.goto(`${app.origin}/${c.hash}`, { waitUntil: "commit" });
      const boot = await p.waitForSelector("[data-boot-frame]");
      const early = await p.evaluate(() => ({
        lang: document.documentElement.lang,
        text: document.querySelector("[data-boot-frame]").textContent,
        nav: document.querySelector("[data-boot-frame] nav").getBoundingClientRect().width,
        weight: getComputedStyle(document.querySelector("[data-boot-frame] [aria-current=page]"))
          .fontWeight,
        deep: document.querySelector("[data-boot-frame]").hasAttribute("data-boot-deep"),
        ids: document.querySelectorAll("[data-boot-frame] [data-testid]").length,
        templates: document.querySelectorAll("template").length,
      }));
      assert.equal(early.lang, c.lang, JSON.stringify(c));
      assert.ok(early.text.includes(c.text), `${early.text} (${JSON.stringify(c)})`);
      assert.equal(early.nav, c.width);
      // Away from the start page no entry is drawn as the current one.
      assert.equal(early.deep, c.deep);
      assert.equal(early.weight, c.deep ? "400" : "600");
      assert.equal(early.ids, 0);
      assert.equal(early.templates, 0);
      assert.equal(await boot.isVisible(), true);
      release();
      await p.waitForSelector('[data-testid="status-bar"]');
      assert.equal(await p.locator("[data-boot-frame]").count(), 0);
      const live = await p.evaluate(
        () => document.querySelector("nav").getBoundingClientRect().width,
      );
      assert.equal(live, c.width);
      assert.deepEqual(seen, []);
      await p.close();
    }
  });

  test("kovra_log answers through the bridge and reaches the start-up log", async () => {
    const answer = await page.evaluate(async () => {
      const r = await fetch("/ipc/kovra_log", {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({
          payload: { level: "warn", msg: "[KOVRA startup] e2e 你好", ctx: { from: "e2e" } },
        }),
      });
      return { status: r.status, body: await r.text() };
    });
    assert.deepEqual(answer, { status: 200, body: "null" });
    const log = join(app.home, "data", "Kovra", "logs", "startup.log");
    let text = "";
    for (let i = 0; i < 50 && !text.includes("e2e"); i++) {
      await new Promise((r) => setTimeout(r, 50));
      try {
        text = readFileSync(log, "utf8");
      } catch {}
    }
    assert.match(
      text,
      /\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d \[KOVRA startup\] e2e 你好 ctx=\{"from":"e2e"\}\n/,
    );
  });

  test("an unknown command is refused as not found, bad arguments with a plain string", async () => {
    const answers = await page.evaluate(async () => {
      const call = async (name, body) => {
        const r = await fetch(`/ipc/${encodeURIComponent(name)}`, {
          method: "POST",
          body: JSON.stringify(body),
        });
        return { status: r.status, body: await r.json() };
      };
      return [
        await call("kovra_no_such_command", {}),
        await call("kovra_log", { payload: "x" }),
        await call("plugin:fs|read_file", {}),
      ];
    });
    assert.deepEqual(answers[0], { status: 400, body: "Command kovra_no_such_command not found" });
    assert.equal(answers[1].status, 400);
    assert.match(answers[1].body, /struct LogPayload/);
    assert.deepEqual(answers[2], {
      status: 400,
      body: "Command plugin:fs|read_file not allowed by ACL",
    });
  });

  test("events emitted to a listened name arrive on the page's stream", async () => {
    const got = await page.evaluate(async () => {
      const source = new EventSource("/events?stream=e2e-stream");
      await new Promise((resolve) =>
        source.addEventListener("kovra-stream-open", resolve, { once: true }),
      );
      const arrived = new Promise((resolve) =>
        source.addEventListener("kovra-e2e-ping", (e) => resolve(JSON.parse(e.data)), {
          once: true,
        }),
      );
      const post = (name, body) =>
        fetch(`/ipc/${encodeURIComponent(name)}`, {
          method: "POST",
          body: JSON.stringify(body),
        }).then((r) => r.json());
      const id = await post("plugin:event|listen", {
        event: "kovra-e2e-ping",
        stream: "e2e-stream",
      });
      await post("plugin:event|emit", { event: "kovra-e2e-ping", payload: { n: 42 } });
      const payload = await arrived;
      await post("plugin:event|unlisten", { event: "kovra-e2e-ping", eventId: id });
      source.close();
      return { id, payload };
    });
    assert.equal(typeof got.id, "number");
    assert.deepEqual(got.payload, { n: 42 });
  });

  test("requests without the secret or from another origin are refused", async () => {
    const body = JSON.stringify({ payload: ["info", "x"] });
    const noSecret = await fetch(`${app.origin}/ipc/kovra_log`, { method: "POST", body });
    assert.equal(noSecret.status, 403);
    const noSecretPage = await fetch(`${app.origin}/`);
    assert.equal(noSecretPage.status, 403);

    const [cookie] = await page.context().cookies(app.origin);
    assert.equal(cookie.name, "kovra_session");
    assert.equal(cookie.httpOnly, true);
    assert.equal(cookie.sameSite, "Strict");
    const headers = { Cookie: `kovra_session=${cookie.value}` };
    const own = await fetch(`${app.origin}/ipc/kovra_log`, { method: "POST", body, headers });
    assert.equal(own.status, 200);
    const foreign = await fetch(`${app.origin}/ipc/kovra_log`, {
      method: "POST",
      body,
      headers: { ...headers, Origin: "http://evil.example" },
    });
    assert.equal(foreign.status, 403);
    const reused = await fetch(app.url, { redirect: "manual" });
    assert.equal(reused.status, 403, "the one-time code works once");
  });

  test("a second launch hands over and exits 0; a taken port is a clear error", async () => {
    const second = runKovra(
      ["--headless", "--port", String(app.port), "--workspace", app.workspace, "extra-arg"],
      app.home,
      { waitForReady: false },
    );
    assert.equal(await second.exited, 0);
    for (let i = 0; i < 50 && !app.output.stdout.includes("another instance launched"); i++)
      await new Promise((r) => setTimeout(r, 50));
    assert.match(
      app.output.stdout,
      /\[KOVRA\] another instance launched: argv=\[".*kovra", "--headless", .*"extra-arg"\] cwd=/,
    );

    const other = runKovra(
      ["--headless", "--port", String(app.port), "--workspace", join(app.home, "other")],
      app.home,
      { waitForReady: false },
    );
    assert.equal(await other.exited, 1);
    assert.match(other.output.stdout, /fatal error: cannot listen on 127\.0\.0\.1:\d+/);
  });
});

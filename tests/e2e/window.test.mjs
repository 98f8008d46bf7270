// The real desktop window under a virtual display: WebKit's WebDriver starts kovra with its
// window and drives the view as a user would; the native file dialog, the window manager's
// states and a second launch are reached through X, as on a desktop.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { test } from "node:test";
import {
  artifacts,
  freePort,
  homeEnv,
  kovraPath,
  notBuilt,
  numberIn,
  realFixture,
} from "./support/kovra.mjs";
import {
  missingTools,
  startDesktop,
  startDriver,
  until,
  windowOf,
  windowState,
} from "./support/desktop.mjs";

const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");

// A temporary home for kovra on the given display.
const desktopEnv = (home, display) => homeEnv(home, { DISPLAY: display });

const step = (what) =>
  console.log(`[window ${new Date().toISOString()}] ${what}`);

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

test(
  "desktop window: opens on the frame, imports through its own dialog, obeys its controls, takes a second launch, closes cleanly",
  { skip: notBuilt, timeout: 300_000 },
  async () => {
    const missing = await missingTools();
    assert.deepEqual(
      missing,
      [],
      "the desktop tools are installed by scripts/install-deps.sh",
    );
    mkdirSync(artifacts, { recursive: true });
    const home = mkdtempSync(join(tmpdir(), "kovra-window-"));
    mkdirSync(join(home, "run"), { mode: 0o700 });
    const workspace = join(home, "workspace");
    const desktop = await startDesktop();
    const env = desktopEnv(home, desktop.display);
    const driver = await startDriver(env);
    let session = null;
    const grab = async (name) => {
      await desktop.x("import", [
        "-window",
        "root",
        join(artifacts, `${name}.png`),
      ]);
    };
    try {
      const port = await freePort();
      session = await driver.session(kovraPath, [
        "--automation",
        "--port",
        String(port),
        "--workspace",
        workspace,
      ]);
      const pid = Number(
        (
          await desktop.x("pgrep", [
            "-f",
            `automation --port ${port} --workspace`,
          ])
        )
          .trim()
          .split("\n")[0],
      );
      assert.ok(pid > 0, "kovra runs");
      const win = await windowOf(desktop, pid);

      step("the frame");
      // The frame, in the window and not in a browser: its own title bar controls are there.
      await session.waitFor(
        '[data-testid="status-bar"] [data-status="ready"]',
        180_000,
      );
      await session.waitFor('[data-testid="window-controls"]');
      await session.waitFor('[data-testid="dashboard-empty"]');
      const engine = Number(
        (await desktop.x("pgrep", ["-P", String(pid)])).trim().split("\n")[0],
      );
      assert.ok(engine > 0, "the engine runs beside the window");
      await grab("window-01-ready");

      step("import through the dialog");
      // An account, then the report through the window's own file dialog.
      await session.script('location.hash = "#/accounts"');
      await session.click('[data-testid="new-account"]');
      const input = await session.waitFor(
        '[data-testid="account-form"] input[name="account-name"]',
      );
      await session.typeInto(input, "Window E2E");
      await session.click('[data-testid="create-account"]');
      await session.waitFor('[data-testid="account-name"]');
      await session.script('location.hash = "#/import"');
      await session.click('[data-testid="browse"]');
      const dialog = await until(async () => {
        const ids = (
          await desktop.x("xdotool", [
            "search",
            "--onlyvisible",
            "--pid",
            String(pid),
          ])
        )
          .split("\n")
          .filter((id) => id && id !== win);
        return ids[0] ?? null;
      }, "the file dialog");
      await desktop.x("xdotool", ["windowactivate", "--sync", dialog]);
      await desktop.x("xdotool", ["key", "--clearmodifiers", "ctrl+l"]);
      await desktop.x("xdotool", ["type", "--delay", "2", report]);
      await grab("window-02-dialog");
      // The dialog looks the typed path up before it takes it: a Return before then is lost, so
      // it is pressed again while the dialog stays.
      await until(
        async () => {
          const shown = await desktop
            .x("xdotool", ["search", "--onlyvisible", "--pid", String(pid)])
            .catch(() => "");
          if (!shown.split("\n").includes(dialog)) return true;
          await desktop.x("xdotool", ["key", "Return"]);
          return false;
        },
        "the dialog to take the path",
        30_000,
        1000,
      );
      await session.waitFor('[data-testid="detection"]');
      const accountId = await session.asyncScript(`
        const done = arguments[arguments.length - 1];
        fetch("/ipc/kovra_list_accounts_local", {
          method: "POST",
          headers: { "Content-Type": "application/json" },
          body: JSON.stringify({ archived: false, includeLibrary: false }),
        }).then((r) => r.json()).then((a) => done(a.find((x) => x.name === "Window E2E").id));`);
      await session.click(
        `[data-testid="detection"] select option[value="${accountId}"]`,
      );
      await session.click('[data-testid="confirm-import"]');
      assert.equal(
        Number(await session.text('[data-testid="result-trade-count"]')),
        297,
      );

      await session.script('location.hash = "#/"');
      const net = await until(async () => {
        const text = await session.text(
          '[data-card="net_profit"] [data-value]',
        );
        return text !== "--" ? text : null;
      }, "the dashboard's net profit");
      assert.equal(numberIn(net), 1635.24, "the report's net profit");
      await grab("window-03-dashboard");
      writeFileSync(
        join(artifacts, "window-03-view.png"),
        await session.screenshot(),
      );

      step("window controls");
      // The title bar's controls act on the window through the window manager.
      const controls = '[data-testid="window-controls"] button';
      await session.click(`${controls}:nth-child(2)`);
      await until(
        async () =>
          (await windowState(desktop, win)).includes(
            "_NET_WM_STATE_MAXIMIZED_VERT",
          ),
        "the maximised state",
      );
      await session.click(`${controls}:nth-child(2)`);
      await until(
        async () =>
          !(await windowState(desktop, win)).includes(
            "_NET_WM_STATE_MAXIMIZED_VERT",
          ),
        "the restored size",
      );
      await session.click(`${controls}:nth-child(1)`);
      await until(
        async () =>
          (await windowState(desktop, win)).includes("_NET_WM_STATE_HIDDEN"),
        "the minimised state",
      );

      step("second launch");
      // A second launch hands its arguments over and brings the window back.
      const second = spawn(
        kovraPath,
        [
          "--port",
          String(await freePort()),
          "--workspace",
          workspace,
          "handed-over-report.htm",
        ],
        { env, stdio: "ignore" },
      );
      const secondCode = await new Promise((resolve) =>
        second.on("exit", resolve),
      );
      assert.equal(secondCode, 0, "the second launch hands over and leaves");
      await until(
        async () =>
          !(await windowState(desktop, win)).includes("_NET_WM_STATE_HIDDEN"),
        "the window brought forward",
      );
      await until(
        async () => driver.output().includes("handed-over-report.htm"),
        "the handed-over arguments in the running instance's log",
      );
      assert.ok(alive(pid), "the first instance keeps running");
      await grab("window-04-after-second-launch");

      step("close");
      // Close ends the app and its engine. The view is gone before the driver can answer the
      // click, so its answer is an error; the process ending is what tells.
      await session.click(`${controls}:nth-child(3)`).catch(() => null);
      await until(async () => !alive(pid), "kovra to end", 20_000);
      await until(async () => !alive(engine), "the engine to end", 20_000);
      session = null;
    } finally {
      if (session) await session.end();
      driver.stop();
      await desktop.stop();
      rmSync(home, { recursive: true, force: true });
    }
  },
);

test(
  "desktop window: --automation without a WebDriver behind it leaves the view closed to automation",
  {
    skip: existsSync(kovraPath) ? false : "kovra is not built",
    timeout: 120_000,
  },
  async () => {
    const home = mkdtempSync(join(tmpdir(), "kovra-window-"));
    mkdirSync(join(home, "run"), { mode: 0o700 });
    const desktop = await startDesktop();
    try {
      const child = spawn(
        kovraPath,
        [
          "--automation",
          "--port",
          String(await freePort()),
          "--workspace",
          join(home, "ws"),
        ],
        {
          env: desktopEnv(home, desktop.display),
          stdio: ["ignore", "pipe", "pipe"],
        },
      );
      let output = "";
      child.stdout.on("data", (d) => (output += d));
      child.stderr.on("data", (d) => (output += d));
      const exited = new Promise((resolve) => child.on("exit", resolve));
      await until(
        () => output.includes("--automation ignored"),
        "the refusal in the log",
      );
      await windowOf(desktop, child.pid);
      child.kill("SIGTERM");
      assert.equal(await exited, 0, "a signal ends the window cleanly");
    } finally {
      await desktop.stop();
      rmSync(home, { recursive: true, force: true });
    }
  },
);

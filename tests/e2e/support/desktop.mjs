// A desktop for the real window: a virtual X display with a window manager, X queries through
// the standard X tools, and a WebDriver client for WebKit's own driver, which starts kovra and
// drives its view. Used by the window's end-to-end tests.
import { execFile, spawn } from "node:child_process";
import { promisify } from "node:util";
import { freePort } from "./kovra.mjs";

const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until `probe` gives a truthy value, or fails with `what` after `ms`.
export async function until(probe, what, ms = 30_000, every = 100) {
  const end = Date.now() + ms;
  let last;
  while (Date.now() < end) {
    try {
      last = await probe();
      if (last) return last;
    } catch (e) {
      last = e;
    }
    await sleep(every);
  }
  throw new Error(`timed out waiting for ${what} (last: ${last})`);
}

const tools = [
  "Xvfb",
  "openbox",
  "xdotool",
  "xprop",
  "import",
  "WebKitWebDriver",
];

// The tools the desktop needs that this machine lacks.
export async function missingTools() {
  const missing = [];
  for (const tool of tools) {
    try {
      await run("sh", ["-c", `command -v ${tool}`]);
    } catch {
      missing.push(tool);
    }
  }
  return missing;
}

// Starts Xvfb on a display it picks itself and openbox on it.
export async function startDesktop({ width = 1440, height = 900 } = {}) {
  const xvfb = spawn(
    "Xvfb",
    [
      "-displayfd",
      "3",
      "-screen",
      "0",
      `${width}x${height}x24`,
      "-nolisten",
      "tcp",
    ],
    { stdio: ["ignore", "ignore", "pipe", "pipe"] },
  );
  let stderr = "";
  xvfb.stderr.on("data", (d) => (stderr += d));
  const number = await new Promise((resolve, reject) => {
    let out = "";
    xvfb.stdio[3].on("data", (d) => {
      out += d;
      if (out.includes("\n")) resolve(out.trim());
    });
    xvfb.on("exit", (code) =>
      reject(new Error(`Xvfb exited with ${code}: ${stderr}`)),
    );
  });
  const display = `:${number}`;
  const wm = spawn("openbox", ["--sm-disable"], {
    env: { ...process.env, DISPLAY: display },
    stdio: "ignore",
  });
  // The manager owns the screen once it has set its check window on the root.
  await until(async () => {
    const { stdout } = await run(
      "xprop",
      ["-root", "_NET_SUPPORTING_WM_CHECK"],
      {
        env: { ...process.env, DISPLAY: display },
      },
    );
    return /window id/.test(stdout);
  }, "the window manager");
  const env = { ...process.env, DISPLAY: display };
  return {
    display,
    env,
    x: async (tool, args) => (await run(tool, args, { env })).stdout,
    async stop() {
      wm.kill("SIGTERM");
      xvfb.kill("SIGTERM");
      await sleep(100);
    },
  };
}

// The X state atoms of a window (_NET_WM_STATE_HIDDEN, _NET_WM_STATE_MAXIMIZED_VERT, ...).
export async function windowState(desktop, id) {
  const out = await desktop.x("xprop", ["-id", id, "_NET_WM_STATE"]);
  return out.includes("=")
    ? out
        .split("=")[1]
        .split(",")
        .map((s) => s.trim())
    : [];
}

// The first mapped top-level window of a process.
export async function windowOf(desktop, pid) {
  return until(async () => {
    const out = await desktop.x("xdotool", [
      "search",
      "--onlyvisible",
      "--pid",
      String(pid),
    ]);
    return out.split("\n").find(Boolean) ?? null;
  }, `a window of process ${pid}`);
}

// The W3C web element reference key.
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// WebKit's WebDriver: starts the browser binary it is given (here kovra) and drives its view.
export async function startDriver(env) {
  const port = await freePort();
  const child = spawn("WebKitWebDriver", [`--port=${port}`], {
    env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  // The browser it starts writes to the same streams.
  let output = "";
  child.stdout.on("data", (d) => (output += d));
  child.stderr.on("data", (d) => (output += d));
  const base = `http://127.0.0.1:${port}`;
  await until(async () => (await fetch(`${base}/status`)).ok, "the WebDriver");
  const call = async (method, path, body) => {
    const r = await fetch(base + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      // No command of the tests takes long; one that hangs names itself.
      signal: AbortSignal.timeout(90_000),
    }).catch((e) => {
      throw new Error(`${method} ${path}: ${e.message}`);
    });
    const json = await r.json();
    if (!r.ok)
      throw new Error(`${method} ${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  };
  return {
    output: () => output,
    async session(binary, args) {
      const value = await call("POST", "/session", {
        capabilities: {
          alwaysMatch: { "webkitgtk:browserOptions": { binary, args } },
        },
      });
      const id = value.sessionId;
      const s = `/session/${id}`;
      const session = {
        script: (script, ...args) =>
          call("POST", `${s}/execute/sync`, { script, args }),
        asyncScript: (script, ...args) =>
          call("POST", `${s}/execute/async`, { script, args }),
        async find(css) {
          const el = await call("POST", `${s}/element`, {
            using: "css selector",
            value: css,
          });
          return el[ELEMENT];
        },
        waitFor: (css, ms = 60_000) =>
          until(
            () => session.find(css).catch(() => null),
            `element ${css}`,
            ms,
            250,
          ),
        click: async (css) =>
          call("POST", `${s}/element/${await session.waitFor(css)}/click`, {}),
        typeInto: (element, text) =>
          call("POST", `${s}/element/${element}/value`, { text }),
        text: async (css) =>
          call("GET", `${s}/element/${await session.waitFor(css)}/text`),
        screenshot: async () =>
          Buffer.from(await call("GET", `${s}/screenshot`), "base64"),
        end: () => call("DELETE", s).catch(() => null),
      };
      return session;
    },
    stop() {
      child.kill("SIGTERM");
    },
  };
}

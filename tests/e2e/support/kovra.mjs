// Starts the real kovra in headless mode on a free port with a temporary workspace, and a
// headless chromium to drive it. Shared by the end-to-end tests.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const buildDir = process.env.KOVRA_BUILD_DIR ?? join(process.cwd(), "build");
export const kovraPath = join(buildDir, "src", "kovra");

export function freePort() {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.once("error", reject);
    srv.listen(0, "127.0.0.1", () => {
      const { port } = srv.address();
      srv.close(() => resolve(port));
    });
  });
}

// Runs kovra with the given arguments and environment of a temporary home.
export function runKovra(args, home, { waitForReady = true } = {}) {
  const child = spawn(kovraPath, args, {
    env: {
      PATH: process.env.PATH,
      HOME: home,
      XDG_DATA_HOME: join(home, "data"),
      XDG_RUNTIME_DIR: join(home, "run"),
      NO_COLOR: "1",
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const output = { stdout: "", stderr: "" };
  child.stdout.on("data", (d) => (output.stdout += d));
  child.stderr.on("data", (d) => (output.stderr += d));
  const exited = new Promise((resolve) => child.on("exit", (code) => resolve(code)));
  const ready = !waitForReady
    ? Promise.resolve(null)
    : new Promise((resolve, reject) => {
        const timer = setTimeout(
          () => reject(new Error(`kovra did not start:\n${output.stdout}${output.stderr}`)),
          20000,
        );
        const check = () => {
          const m = output.stdout.match(/Kovra is ready at (http:\/\/\S+)/);
          if (m) {
            clearTimeout(timer);
            resolve(m[1]);
          }
        };
        child.stdout.on("data", check);
        exited.then((code) => {
          clearTimeout(timer);
          reject(new Error(`kovra exited with ${code}:\n${output.stdout}${output.stderr}`));
        });
      });
  return { child, output, exited, ready };
}

export async function startKovra() {
  const home = mkdtempSync(join(tmpdir(), "kovra-e2e-"));
  const port = await freePort();
  const workspace = join(home, "workspace");
  const run = runKovra(["--headless", "--port", String(port), "--workspace", workspace], home);
  const url = await run.ready;
  return {
    ...run,
    home,
    port,
    workspace,
    url,
    origin: `http://127.0.0.1:${port}`,
    async stop() {
      if (run.child.exitCode === null) {
        run.child.kill("SIGTERM");
        await run.exited;
      }
      rmSync(home, { recursive: true, force: true });
    },
  };
}

// Playwright gives every launch a fresh, empty profile folder of its own.
export async function launchBrowser() {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

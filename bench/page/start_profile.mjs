// Where the page's time goes at the start, from one trace of the real app in headless chromium:
//
//   KOVRA_BUILD_DIR=$PWD/build node bench/page/start_profile.mjs [trades] [home] [kept|fresh] [runs]
//
// Fills a workspace of `trades` generated trades (in `home`, kept for the next call when given),
// spawns `kovra --headless` over it and opens the dashboard with a trace running (timeline, user
// timing marks, V8 samples). Printed for each stretch between the page's marks (`kovra:*`, the
// core pack's answer and the figures painted): the main thread's time by kind of task, and the
// functions with the most time of their own. With `kept`, one untimed start fills the browser's
// cache and stored answers first, so the trace is that of a trader's next start; without, that
// start is made in a context of its own (the engine's files in the system's cache). With `runs`,
// no trace: the medians of the page's marks over that many starts.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  freePort,
  ipcOk,
  launchBrowser,
  untilReady,
} from "../../tests/e2e/support/kovra.mjs";
import { generatedCsv } from "./figures_pages.mjs";
import { sessionCookie, spawnKovra, startContext } from "./start_support.mjs";

const trades = Number(process.argv[2] ?? 250_000);
const home = process.argv[3] ?? join(tmpdir(), `kovra-start-profile-${trades}`);
const kept = process.argv[4] === "kept";
const runs = Number(process.argv[5] ?? 0);

// The account of the filled workspace, filling it on the first call.
async function filled(browser) {
  const idFile = join(home, "account-id");
  if (existsSync(idFile)) return readFileSync(idFile, "utf8");
  mkdirSync(home, { recursive: true });
  const app = await spawnKovra(home);
  try {
    const page = await browser.newPage();
    await page.goto(app.url);
    await untilReady(page);
    const file = join(home, "generated.csv");
    writeFileSync(file, generatedCsv(trades));
    const r = await ipcOk(page, app.url, "kovra_import_file", {
      filePath: file,
    });
    writeFileSync(idFile, r.account_id);
    return r.account_id;
  } finally {
    await app.stop();
  }
}

async function openDashboard(context, port, trace) {
  const page = await context.newPage();
  const app = await spawnKovra(home, port);
  try {
    const cookie = await sessionCookie(app.url);
    const [name, value] = cookie.split("=");
    await context.addCookies([{ name, value, url: app.origin }]);
    if (trace)
      await context.browser().startTracing(page, {
        categories: [
          "devtools.timeline",
          "disabled-by-default-devtools.timeline",
          "blink.user_timing",
          "v8.execute",
          "disabled-by-default-v8.cpu_profiler",
          "loading",
        ],
      });
    await page.goto(`${app.origin}/`, { waitUntil: "commit" });
    await page.waitForFunction(() => window.__figuresShown, null, {
      timeout: 60_000,
    });
    const marks = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const look = () => {
            const pack = performance
              .getEntriesByType("resource")
              .find(
                (r) =>
                  r.name.includes("/ipc/kovra_get_core_pack") &&
                  r.responseEnd > 0,
              );
            if (!pack) return setTimeout(look, 5);
            requestAnimationFrame(() =>
              requestAnimationFrame(() => {
                const at = {};
                for (const m of performance.getEntriesByType("mark"))
                  if (m.name.startsWith("kovra:")) at[m.name] = m.startTime;
                at["pack asked"] = pack.requestStart;
                at["pack answered"] = pack.responseEnd;
                at["painted"] = performance.now();
                resolve(at);
              }),
            );
          };
          look();
        }),
    );
    const buffer = trace ? await context.browser().stopTracing() : null;
    return { marks, buffer };
  } finally {
    await page.close();
    await app.stop();
  }
}

// The renderer's main thread of the traced page, its navigation start, and the samples.
function summarise(buffer, marks) {
  const events = JSON.parse(buffer.toString()).traceEvents;
  const main = events.find(
    (e) =>
      e.name === "thread_name" &&
      e.args?.name === "CrRendererMain" &&
      events.some((x) => x.pid === e.pid && x.name === "navigationStart"),
  );
  const { pid, tid } = main;
  const nav = events
    .filter((e) => e.pid === pid && e.name === "navigationStart")
    .map((e) => e.ts)
    .sort((a, b) => b - a)[0];
  const at = (ms) => nav + ms * 1000;
  const bounds = Object.entries(marks)
    .map(([name, ms]) => ({ name, ts: at(ms) }))
    .sort((a, b) => a.ts - b.ts);
  const windows = [{ name: "navigation", ts: nav }, ...bounds];
  const windowOf = (ts) => {
    let w = -1;
    for (let i = 0; i < windows.length; i++) if (ts >= windows[i].ts) w = i;
    return w;
  };
  // Top-level kinds: the direct children of each task on the main thread.
  const kinds = windows.map(() => new Map());
  const onMain = events
    .filter((e) => e.pid === pid && e.tid === tid && e.ph === "X" && e.dur)
    .sort((a, b) => a.ts - b.ts);
  let task = null;
  for (const e of onMain) {
    if (e.name === "RunTask" || e.name === "ThreadControllerImpl::RunTask") {
      task = e;
      continue;
    }
    if (!task || e.ts >= task.ts + task.dur) continue;
    if (e.ts < (task.childEnd ?? 0)) continue;
    task.childEnd = e.ts + e.dur;
    const w = windowOf(e.ts);
    if (w < 0) continue;
    kinds[w].set(e.name, (kinds[w].get(e.name) ?? 0) + e.dur / 1000);
  }
  // Self time by function from the sampled profile.
  const selfs = windows.map(() => new Map());
  const callers = new Map();
  const nodes = new Map();
  const parents = new Map();
  const nameOf = (f) =>
    `${f.functionName || "(anonymous)"} ${(f.url ?? "").replace(/^.*\//, "")}:${f.lineNumber + 1}:${f.columnNumber + 1}`;
  let ts = null;
  for (const e of events.filter(
    (x) => x.pid === pid && (x.name === "Profile" || x.name === "ProfileChunk"),
  )) {
    if (e.name === "Profile") {
      ts = e.args.data.startTime;
      continue;
    }
    const d = e.args.data.cpuProfile ?? {};
    for (const n of d.nodes ?? []) {
      nodes.set(n.id, n.callFrame);
      if (n.parent !== undefined) parents.set(n.id, n.parent);
    }
    const deltas = e.args.data.timeDeltas ?? [];
    (d.samples ?? []).forEach((id, i) => {
      ts += deltas[i] ?? 0;
      const f = nodes.get(id);
      if (!f || f.functionName === "(idle)" || f.functionName === "(program)")
        return;
      const w = windowOf(ts);
      if (w < 0) return;
      const key = nameOf(f);
      const ms = (deltas[i] ?? 0) / 1000;
      selfs[w].set(key, (selfs[w].get(key) ?? 0) + ms);
      // The chain of callers of each sample, three deep, for the functions that stand out.
      const chain = [];
      for (
        let p = parents.get(id);
        p !== undefined && chain.length < 3;
        p = parents.get(p)
      )
        if (nodes.get(p)) chain.push(nameOf(nodes.get(p)).split(" ")[0]);
      const by = callers.get(`${w} ${key}`) ?? new Map();
      by.set(chain.join(" < "), (by.get(chain.join(" < ")) ?? 0) + ms);
      callers.set(`${w} ${key}`, by);
    });
  }
  for (let i = 0; i < windows.length; i++) {
    const end = windows[i + 1]?.ts;
    const span = end ? ((end - windows[i].ts) / 1000).toFixed(0) : "-";
    console.log(
      `\n== ${windows[i].name} -> ${windows[i + 1]?.name ?? "end"} (${span} ms)`,
    );
    const top = (m, n) =>
      [...m]
        .sort((a, b) => b[1] - a[1])
        .slice(0, n)
        .filter(([, v]) => v >= 2);
    for (const [k, v] of top(kinds[i], 8))
      console.log(`  ${v.toFixed(1).padStart(7)}  ${k}`);
    console.log("  -- own time by function");
    for (const [k, v] of top(selfs[i], 12)) {
      console.log(`  ${v.toFixed(1).padStart(7)}  ${k}`);
      for (const [c, cv] of top(
        callers.get(`${i} ${k}`) ?? new Map(),
        2,
      ).filter(([, x]) => x >= 5))
        console.log(`           ${cv.toFixed(1).padStart(6)}  < ${c}`);
    }
  }
}

const browser = await launchBrowser();
try {
  const accountId = await filled(browser);
  const port = await freePort();
  const fresh = () => startContext(browser, accountId);
  const context = await fresh();
  // One untimed start: the engine's files in the system's cache (and, kept, the browser's).
  if (kept) await openDashboard(context, port, false);
  else {
    const warm = await fresh();
    await openDashboard(warm, port, false);
    await warm.close();
  }
  if (runs > 0) {
    // Marks only, no trace: their medians over `runs` starts.
    const all = [];
    for (let i = 0; i < runs; i++) {
      const c = kept ? context : await fresh();
      all.push((await openDashboard(c, port, false)).marks);
      if (!kept) await c.close();
    }
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    for (const k of Object.keys(all[0]).sort((a, b) => all[0][a] - all[0][b]))
      console.log(
        `${k.padEnd(20)} ${median(all.map((m) => m[k]))
          .toFixed(0)
          .padStart(6)}`,
      );
  } else {
    const { marks, buffer } = await openDashboard(context, port, true);
    console.log(
      Object.entries(marks)
        .sort((a, b) => a[1] - b[1])
        .map(([k, v]) => `${k} ${v.toFixed(0)}`)
        .join(", "),
    );
    summarise(buffer, marks);
  }
} finally {
  await browser.close();
}

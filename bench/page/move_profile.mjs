// Where a move inside the app goes, for one page over a generated workspace: the app's own
// navigation (the address's hash changed from the dashboard, as a link does) recorded with the
// Chrome DevTools Protocol, then printed as the requests the move made (start and end from the
// click, bytes) and the functions that took the most CPU time of their own.
//
//   KOVRA_BUILD_DIR=$PWD/build node bench/page/move_profile.mjs PAGE [trades] [moves]
//
// PAGE is an id of figures_pages.mjs. The workspace is filled once per call; each move after
// the first is profiled and its times summed, so that one slow frame does not read as the page.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  ipcOk,
  launchBrowser,
  untilReady,
} from "../../tests/e2e/support/kovra.mjs";
import { generatedCsv, moveInApp, pages } from "./figures_pages.mjs";
import { spawnKovra } from "./start_support.mjs";

const [id, tradesArg, movesArg] = process.argv.slice(2);
const target = pages([id])[0];
if (!target) throw new Error(`no page "${id}" in figures_pages.mjs`);
const trades = Number(tradesArg ?? 250_000);
const moves = Number(movesArg ?? 4);

const dir = mkdtempSync(join(tmpdir(), "kovra-move-profile-"));
const home = join(dir, "home");
const kovra = await spawnKovra(home);
const { url, origin } = kovra;
const browser = await launchBrowser();
try {
  const page = await browser.newPage({
    viewport: { width: 1400, height: 1000 },
  });
  await page.goto(url);
  await untilReady(page);
  const file = join(dir, "generated.csv");
  writeFileSync(file, generatedCsv(trades));
  const { account_id: accountId } = await ipcOk(
    page,
    url,
    "kovra_import_file",
    {
      filePath: file,
    },
  );
  await page.evaluate(
    (a) => localStorage.setItem("kovra-active-account-id", a),
    accountId,
  );

  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
  await cdp.send("Network.enable");
  const self = new Map();
  const requests = [];
  const open = new Map();
  cdp.on("Network.requestWillBeSent", (e) =>
    open.set(e.requestId, { url: e.request.url, start: e.timestamp * 1000 }),
  );
  cdp.on("Network.loadingFinished", (e) => {
    const r = open.get(e.requestId);
    if (r)
      requests.push({
        ...r,
        end: e.timestamp * 1000,
        bytes: e.encodedDataLength,
      });
  });
  const times = [];
  for (let m = 0; m <= moves; m++) {
    await page.goto(`${origin}/#/`);
    await page.reload();
    await untilReady(page);
    await page.waitForSelector('[data-testid="dd-strip"]', { timeout: 60_000 });
    await page.waitForTimeout(1500); // the start's own warm-ups settle
    requests.length = 0;
    open.clear();
    if (m > 0) await cdp.send("Profiler.start");
    const started = await moveInApp(page, target);
    times.push(started);
    if (m === 0) continue;
    const { profile } = await cdp.send("Profiler.stop");
    const byId = new Map(profile.nodes.map((n) => [n.id, n]));
    const dt = profile.timeDeltas;
    profile.samples.forEach((sid, i) => {
      const n = byId.get(sid);
      const f = n.callFrame;
      const name = `${f.functionName || "(anonymous)"} ${f.url.split("/").pop()}:${f.lineNumber + 1}`;
      self.set(name, (self.get(name) ?? 0) + (dt[i] ?? 0) / 1000);
    });
    if (m === moves) {
      const first = Math.min(...requests.map((r) => r.start));
      console.log(
        `requests of the last move (ms from the first request, KiB):`,
      );
      for (const r of requests.sort((a, b) => a.start - b.start))
        console.log(
          `  ${(r.start - first).toFixed(0).padStart(6)} ${(r.end - first).toFixed(0).padStart(6)} ${(r.bytes / 1024).toFixed(1).padStart(8)}  ${r.url.replace(origin, "")}`,
        );
    }
  }
  console.log(
    `moved to ${id} at ${trades} trades (ms): ${times.map((t) => t.toFixed(0)).join(" ")}`,
  );
  console.log(`CPU self time over ${moves} moves (ms), most first:`);
  for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25))
    console.log(`  ${ms.toFixed(1).padStart(8)}  ${name}`);
} finally {
  await browser.close();
  await kovra.stop();
  rmSync(dir, { recursive: true, force: true });
}

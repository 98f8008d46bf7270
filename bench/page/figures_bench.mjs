// Each analysis page's figures at 250,000 trades beside the same page at 400 trades, in one run of
// the real app in headless chromium.
//
//   KOVRA_BUILD_DIR=$PWD/build node bench/page/figures_bench.mjs [runs] [large] [pages]
//
// One app holds two accounts imported from generated CSV histories through `kovra_import_file`:
// a small one (400 trades) and a large one (250,000 by default), both spread over the two years
// up to yesterday. For every page the runs alternate small/large, after one untimed visit of
// each; a run opens the page's address afresh (hash set, page reloaded) and measures from the
// start of that navigation to the first animation frame after the page's result element is in
// the document. Printed per page: min and median of each and their ratio; at 250k the median
// time by which the page's last `/ipc/` answer had arrived (what follows it is page work), the
// bytes the page downloaded from `/ipc/` and its longest server wait (request sent to first
// byte of the answer). `pages` narrows the run to a comma-separated list of page ids.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  ipcOk,
  launchBrowser,
  startKovra,
  untilReady,
} from "../../tests/e2e/support/kovra.mjs";
import {
  figuresProbe,
  generatedCsv,
  pages as benchPages,
} from "./figures_pages.mjs";

const runs = Number(process.argv[2] ?? 3);
const largeTrades = Number(process.argv[3] ?? 250_000);
const only = process.argv[4]?.split(",");
const smallTrades = 400;

const pages = benchPages(only);

async function measure(page, origin, accountId, { route, shown, busy }) {
  await page.evaluate(
    ([id, probe]) => {
      localStorage.setItem("kovra-active-account-id", id);
      sessionStorage.setItem("bench.probe", probe);
    },
    [accountId, JSON.stringify({ shown, busy })],
  );
  const engine = [];
  let ipcBytes = 0;
  const bodies = [];
  const onResponse = (r) => {
    if (r.url().includes("/ipc/")) bodies.push(record(r));
  };
  const record = async (r) => {
    const name = decodeURIComponent(r.url().split("/ipc/")[1]);
    const args = r.request().postData() ?? "";
    const pack = /"packs?"\s*:\s*(\[[^\]]*\]|"[^"]*")/.exec(args);
    try {
      ipcBytes += (await r.body()).length;
    } catch {}
    const t = r.request().timing();
    engine.push({
      name: pack ? `${name} ${pack[1]}` : name,
      ms: t.responseStart >= 0 ? t.responseStart - t.requestStart : null,
    });
  };
  page.on("response", onResponse);
  await page.goto(new URL(`/#${route}`, origin).href);
  await page.reload({ waitUntil: "commit" });
  let ms = null;
  let failed = false;
  let answered = null;
  try {
    const shown = await page.waitForFunction(
      () => window.__figuresShown,
      null,
      {
        timeout: 40_000,
      },
    );
    ({ at: ms, failed } = await shown.jsonValue());
    // When the page's last answer from `/ipc/` had arrived: what is left after it is page work.
    answered = await page.evaluate((shownAt) => {
      const ends = performance
        .getEntriesByType("resource")
        .filter((r) => r.name.includes("/ipc/") && r.responseEnd <= shownAt)
        .map((r) => r.responseEnd);
      return ends.length ? Math.max(...ends) : null;
    }, ms);
  } catch (e) {
    console.log(`${route}: no ${shown} (${e.message.split("\n")[0]})`);
    await page.screenshot({
      path: join(tmpdir(), `figures-bench-${route.replace(/\W+/g, "_")}.png`),
    });
  }
  page.off("response", onResponse);
  await Promise.all(bodies);
  return { ms, failed, answered, engine, ipcBytes };
}

const stats = (xs) => {
  const s = xs.filter((x) => x !== null).sort((a, b) => a - b);
  return s.length
    ? { min: s[0], median: s[Math.floor(s.length / 2)] }
    : { min: NaN, median: NaN };
};
const f1 = (x) => x.toFixed(0).padStart(7);

const dir = mkdtempSync(join(tmpdir(), "kovra-figures-bench-"));
const kovra = await startKovra();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({
    viewport: { width: 1400, height: 1000 },
  });
  await context.addInitScript(figuresProbe);
  const page = await context.newPage();
  await page.goto(kovra.url);
  await untilReady(page);
  const accounts = {};
  for (const [size, trades] of [
    ["small", smallTrades],
    ["large", largeTrades],
  ]) {
    const file = join(dir, `generated-${trades}-trades.csv`);
    writeFileSync(file, generatedCsv(trades));
    const t0 = performance.now();
    const imported = await ipcOk(page, kovra.url, "kovra_import_file", {
      filePath: file,
    });
    accounts[size] = imported.account_id;
    console.log(
      `imported ${trades} trades in ${((performance.now() - t0) / 1000).toFixed(1)} s`,
    );
  }
  // One untimed visit per account and page warms the engine and the browser's cache of chunks.
  for (const p of pages)
    for (const id of Object.values(accounts))
      await measure(page, kovra.url, id, p);

  console.log(
    `runs: ${runs}; ${smallTrades} against ${largeTrades} trades (ms from navigation)`,
  );
  console.log(
    `${"page".padEnd(22)} ${"400 min".padStart(7)} ${"med".padStart(7)} ${"big min".padStart(7)} ${"med".padStart(7)}  ratio min/med   big answered  big ipc KiB  longest server wait at big`,
  );
  const ratios = [];
  for (const p of pages) {
    const small = [];
    const large = [];
    for (let i = 0; i < runs; i++) {
      small.push(await measure(page, kovra.url, accounts.small, p));
      large.push(await measure(page, kovra.url, accounts.large, p));
    }
    const s = stats(small.map((r) => r.ms));
    const l = stats(large.map((r) => r.ms));
    const la = stats(large.map((r) => r.answered));
    const last = large[large.length - 1];
    const slowest = last.engine
      .filter((e) => e.ms !== null)
      .sort((a, b) => b.ms - a.ms)[0];
    const shownFailed = [...small, ...large].some((r) => r.failed);
    const rMin = l.min / s.min;
    const rMed = l.median / s.median;
    ratios.push(rMed);
    console.log(
      `${p.id.padEnd(22)} ${f1(s.min)} ${f1(s.median)} ${f1(l.min)} ${f1(l.median)}  ${rMin.toFixed(2)}x ${rMed.toFixed(2)}x ${f1(la.median)} ${(last.ipcBytes / 1024).toFixed(0).padStart(10)}   ${slowest ? `${slowest.name} ${slowest.ms.toFixed(0)} ms` : "-"}${shownFailed ? "  (shows an error)" : ""}`,
    );
  }
  const over = pages.filter((_, i) => ratios[i] > 1.3).map((p) => p.id);
  console.log(
    `pages over 1.3x (median): ${over.length ? over.join(", ") : "none"}`,
  );
} finally {
  await browser.close();
  await kovra.stop();
  rmSync(dir, { recursive: true, force: true });
}

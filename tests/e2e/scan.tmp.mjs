// Opens every analysis route of a JPY account in one language and lists text that looks wrong:
// dollar signs or "USD" on a yen account, CJK text on an English page, raw keys.
import { startKovra, launchBrowser, watchedPage, ipcCall, untilReady, realFixture } from "/work/wt-int/tests/e2e/support/kovra.mjs";
import { analysisPages } from "/work/wt-int/bench/page/analysis_pages.mjs";
const [lang] = process.argv.slice(2);
const k = await startKovra();
const b = await launchBrowser();
const errors = [];
const page = await watchedPage(b, errors);
await page.goto(k.url);
await untilReady(page);
const f = process.env.SCAN_FILE ?? realFixture("mt5_html", "oanda-japan-jpy-japanese.html");
const r = await ipcCall(page, "kovra_import_file", { filePath: f });
const id = r.body.account_id;
await page.evaluate(({ id, lang }) => { localStorage.setItem("kovra-active-account-id", id); localStorage.setItem("kovra.lang", lang); }, { id, lang });
const routes = ["/", ...analysisPages().map((p) => p.route)];
for (const route of routes) {
  await page.goto("about:blank");
  await page.goto(new URL(`/#${route}`, k.url).href);
  await untilReady(page);
  await page.waitForTimeout(2500);
  for (let i = 0; i < 20; i++) {
    const busy = await page.evaluate(() => document.querySelectorAll('main [aria-busy="true"], main .skeleton, main .kv-state--loading').length);
    if (!busy) break;
    await page.waitForTimeout(500);
  }
  const text = await page.evaluate(() => document.querySelector("main")?.innerText ?? "");
  const bad = [];
  for (const line of text.split("\n")) {
    const l = line.trim();
    if (!l) continue;
    if (/\$|USD|US\$/.test(l)) bad.push("CUR " + l);
    if (lang === "en" && /[\u3400-\u9fff]/.test(l)) bad.push("CJK " + l);
    if (lang !== "en" && /\b[a-z]+(\.[a-z_]+){2,}\b/.test(l)) bad.push("KEY " + l);
    if (/NaN|undefined|Infinity|\[object/.test(l)) bad.push("RAW " + l);
  }
  console.log(`## ${route} (${bad.length})`);
  for (const x of [...new Set(bad)].slice(0, 12)) console.log("   " + x.slice(0, 200));
}
console.log("errors", errors.slice(0, 10));
await b.close(); await k.stop();

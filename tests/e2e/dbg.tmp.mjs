import { startKovra, launchBrowser, watchedPage, ipcCall, untilReady, realFixture } from "./support/kovra.mjs";
const k = await startKovra(); const b = await launchBrowser(); const errors = [];
const page = await watchedPage(b, errors);
const pending = new Map();
page.on("request", (r) => r.url().includes("/ipc/") && pending.set(r, r.url() + " " + (r.postData() ?? "").slice(0, 80)));
page.on("requestfinished", (r) => pending.delete(r)); page.on("requestfailed", (r) => pending.delete(r));
await page.goto(k.url); await untilReady(page);
await ipcCall(page, "kovra_import_file", { filePath: realFixture("mt5_html", "oanda-japan-jpy-japanese.html") });
await page.reload(); await untilReady(page);
for (const r of ["/analysis/reports/export#backup", "/analysis/reports/export#report", "/analysis/reports/export#periodic"]) {
  await page.goto(new URL(`/#${r}`, k.url).href);
  await page.waitForTimeout(8000);
  console.log(r, "pending:", [...pending.values()]);
  console.log("busy:", await page.evaluate(() => [...document.querySelectorAll('main [aria-busy="true"], main .skeleton, [data-status="starting"]')].map((e) => e.outerHTML.slice(0, 300))));
}
console.log(errors.slice(0,5)); await b.close(); await k.stop();

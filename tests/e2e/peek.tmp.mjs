// Opens routes of a fresh kovra with reports imported and screenshots them: node peek.mjs <lang> <route>...
import { startKovra, launchBrowser, watchedPage, ipcCall, untilReady, realFixture } from "/work/wt-int/tests/e2e/support/kovra.mjs";
const [lang, ...routes] = process.argv.slice(2);
const k = await startKovra();
const b = await launchBrowser();
const errors = [];
const page = await watchedPage(b, errors);
await page.goto(k.url);
await untilReady(page);
const files = (process.env.PEEK_FILES ?? realFixture("mt5_html", "oanda-japan-jpy-japanese.html")).split(",");
let id;
for (const f of files) { const r = await ipcCall(page, "kovra_import_file", { filePath: f }); id = r.body.account_id ?? r.body.accountId ?? id; console.log("import", f.split("/").pop(), r.status, JSON.stringify(r.body).slice(0, 160)); }
const accts = await ipcCall(page, "kovra_list_accounts_local", {});
const list = accts.body.accounts ?? accts.body;
const pick = process.env.PEEK_ACCOUNT ? list.find((a) => JSON.stringify(a).includes(process.env.PEEK_ACCOUNT)) : list[list.length - 1];
await page.evaluate(({ id, lang }) => { localStorage.setItem("kovra-active-account-id", id); localStorage.setItem("kovra.lang", lang); }, { id: pick.id ?? pick.account_id, lang });
for (const r of routes) {
  await page.goto(new URL(`/#${r}`, k.url).href);
  await page.reload();
  await untilReady(page);
  await page.waitForTimeout(Number(process.env.PEEK_WAIT ?? 6000));
  const name = `/tmp/peek-${lang}-${r.replace(/[^\w]+/g, "_")}.png`;
  await page.screenshot({ path: name, fullPage: process.env.PEEK_FULL === "1" });
  const busy = await page.evaluate(() => [...document.querySelectorAll('main [aria-busy="true"], main .skeleton, [data-status="starting"]')].map((e) => e.outerHTML.slice(0, 200)));
  console.log(r, name, "busy:", JSON.stringify(busy));
}
console.log("errors", errors.slice(0, 10));
await b.close(); await k.stop();

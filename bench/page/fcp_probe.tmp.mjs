import { launchBrowser } from "../../tests/e2e/support/kovra.mjs";
import { sessionCookie, spawnKovra } from "./start_support.mjs";
const runs = Number(process.argv[2] ?? 5);
const browser = await launchBrowser();
const app = await spawnKovra("/tmp/packP-prof250k");
try {
  const cookie = await sessionCookie(app.url);
  const [name, value] = cookie.split("=");
  const html = await (await fetch(`${app.origin}/`, { headers: { cookie } })).text();
  const sheet = /href="(\/assets\/index-[^"]+\.css)"/.exec(html)?.[1];
  const ref = (body) => `<!doctype html><html lang="zh-CN"><head><meta charset="utf-8">
<link rel="stylesheet" href="${sheet}"></head>
<body class="bg-bg-base text-text-primary">${body}</body></html>`;
  const noScript = html.replace(/<script type="module"[^>]*><\/script>/, "").replace(/<link rel="modulepreload"[^>]*>/g, "");
  const variants = {
    app: null,
    ref: ref('<div style="font-family:inherit">Kovra</div>'),
    refZh: ref('<div style="font-family:inherit">正在准备分析数据…</div>'),
    appNoScript: noScript,
    appAsStatic: html,
  };
  const fcpOf = async (path, body) => {
    const context = await browser.newContext();
    await context.addCookies([{ name, value, url: app.origin }]);
    if (body) await context.route(`${app.origin}${path}`, (r) => r.fulfill({ contentType: "text/html; charset=utf-8", body }));
    const page = await context.newPage();
    await page.goto(`${app.origin}${path}`, { waitUntil: "load" });
    const t = await page.evaluate(() => new Promise((resolve) => {
      const seen = () => performance.getEntriesByName("first-contentful-paint")[0]?.startTime;
      if (seen() !== undefined) return resolve(seen());
      new PerformanceObserver(() => { if (seen() !== undefined) resolve(seen()); }).observe({ type: "paint", buffered: true });
    }));
    await context.close();
    return t;
  };
  const res = Object.fromEntries(Object.keys(variants).map((k) => [k, []]));
  for (let i = 0; i < runs; i++)
    for (const [k, body] of Object.entries(variants)) res[k].push(await fcpOf(body ? `/probe-${k}` : "/", body));
  for (const [k, xs] of Object.entries(res)) {
    xs.sort((a, b) => a - b);
    console.log(k.padEnd(14), xs[Math.floor(xs.length / 2)].toFixed(0), xs.map((x) => x.toFixed(0)).join(" "));
  }
} finally {
  await browser.close();
  await app.stop();
}

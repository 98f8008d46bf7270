// What holds the entry page's first contentful paint, from variants of the served page in one run:
//
//   KOVRA_BUILD_DIR=$PWD/build node bench/page/start_paint.mjs [runs]
//
// Spawns `kovra --headless` over an empty workspace, reads its entry page and serves, at the
// same origin (each through the browser's request routing, so that every variant pays the same),
// the page as it is; the page with its entry script run only after the first frame (the script
// still fetched at once, as a module preload); the page without its scripts; the page with only
// the Simplified frame; the page without a frame; and the static reference of start_bench.mjs (the app's style sheet, the same
// background, one line of text). Each variant opened in a fresh context, the variants alternating
// run by run. Printed: the median first contentful paint of each and its ratio to the reference.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { launchBrowser } from "../../tests/e2e/support/kovra.mjs";
import {
  firstContentfulPaint,
  sessionCookie,
  spawnKovra,
  staticReference,
} from "./start_support.mjs";

const runs = Number(process.argv[2] ?? 9);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const entryScript =
  /<script type="module" crossorigin src="([^"]+)"><\/script>/;
const variants = {
  "as served": (html) => html,
  "entry run after the first frame": (html) => {
    const src = entryScript.exec(html)?.[1];
    if (!src) throw new Error("no entry script in the page");
    return html
      .replace(
        entryScript,
        `<link rel="modulepreload" crossorigin href="${src}">`,
      )
      .replace(
        "</body>",
        `<script>requestAnimationFrame(function () { setTimeout(function () {
  var s = document.createElement("script"); s.type = "module"; s.crossOrigin = "";
  s.src = ${JSON.stringify(src)}; document.head.appendChild(s); }, 0); });</script></body>`,
      );
  },
  "no entry script": (html) =>
    html
      .replace(entryScript, "")
      .replace(/<link rel="modulepreload"[^>]*>/g, ""),
  "Simplified frame only": (html) =>
    html.replace(
      /<template id="boot-frame-(?!zh")[^"]*">[\s\S]*?<\/template>/g,
      "",
    ),
  "no frame": (html) =>
    html.replace(
      /<template id="boot-frame-[^"]*">[\s\S]*?<\/template><script>[\s\S]*?<\/script>/,
      "",
    ),
};

const home = mkdtempSync(join(tmpdir(), "kovra-start-paint-"));
const app = await spawnKovra(home);
const browser = await launchBrowser();
try {
  const cookie = await sessionCookie(app.url);
  const html = await (
    await fetch(`${app.origin}/`, { headers: { cookie } })
  ).text();
  const pages = Object.fromEntries(
    Object.entries(variants).map(([k, f]) => [k, f(html)]),
  );
  pages["static reference"] = staticReference(html);
  const fcpOf = (body) =>
    firstContentfulPaint(
      browser,
      app.origin,
      cookie,
      "/paint-variant",
      (route) =>
        route.fulfill({ contentType: "text/html; charset=utf-8", body }),
    );
  const times = Object.fromEntries(Object.keys(pages).map((k) => [k, []]));
  await fcpOf(pages["as served"]); // untimed: the scripts in the system's cache
  for (let i = 0; i < runs; i++)
    for (const [k, body] of Object.entries(pages))
      times[k].push(await fcpOf(body));
  const ref = median(times["static reference"]);
  for (const [k, ts] of Object.entries(times))
    console.log(
      `${k.padEnd(34)} ${median(ts).toFixed(0).padStart(6)} ms  ${(median(ts) / ref).toFixed(2)}x`,
    );
} finally {
  await browser.close();
  await app.stop();
  rmSync(home, { recursive: true, force: true });
}

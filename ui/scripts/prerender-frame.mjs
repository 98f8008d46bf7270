// After the interface's build: renders the application frame into the built entry page
// (src/boot/renderBootFrame.tsx), so that the page paints the frame before its scripts run.
import { readFile, rm, writeFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { build } from "vite";

const ui = resolve(import.meta.dirname, "..");
// Inside node_modules, so that the rendering bundle finds the packages it leaves external.
const outDir = join(ui, "node_modules", ".kovra-boot-frame");
const page = join(ui, "dist", "index.html");

await build({
  root: ui,
  logLevel: "warn",
  build: {
    ssr: "src/boot/renderBootFrame.tsx",
    outDir,
    emptyOutDir: true,
    copyPublicDir: false,
  },
});
// Each variant evaluates the bundle anew with the local storage it stands for, as the interface
// reads it at start-up: language and sidebar width.
const bundle = pathToFileURL(join(outDir, "renderBootFrame.js")).href;
const variants = [];
let render = await import(bundle);
for (const { key, storage } of render.BOOT_VARIANTS) {
  globalThis.localStorage = {
    getItem: (k) => storage[k] ?? null,
    setItem: () => undefined,
    removeItem: () => undefined,
  };
  render = await import(`${bundle}?${key}`);
  variants.push({ key, html: await render.renderBootFrame() });
}
delete globalThis.localStorage;

await writeFile(page, render.bootPage(await readFile(page, "utf8"), variants));
await rm(outDir, { recursive: true, force: true });
console.log("entry page: frame prerendered");

import { readdirSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { defineConfig, type Plugin } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { pageTexts } from "./scripts/pageTexts";

// "virtual:kovra-unbuilt-commands": the wire names of the commands whose manifest entry is marked
// `"built": false` (the manifests the command client is generated from), so that background work
// never sends a command the back end does not answer.
function commandStatus(dir = resolve(import.meta.dirname, "../src/commands")): Plugin {
  const id = "virtual:kovra-unbuilt-commands";
  return {
    name: "kovra-command-status",
    resolveId: (name) => (name === id ? `\0${id}` : null),
    load(name) {
      if (name !== `\0${id}`) return null;
      const names: string[] = [];
      for (const file of readdirSync(dir).filter((f) => f.endsWith(".json"))) {
        this.addWatchFile(join(dir, file));
        const manifest = JSON.parse(readFileSync(join(dir, file), "utf8")) as {
          commands?: { name?: unknown; built?: unknown }[];
        };
        for (const c of manifest.commands ?? [])
          if (c.built === false && typeof c.name === "string") names.push(c.name);
      }
      return `export default ${JSON.stringify(names.sort())};`;
    },
  };
}

export default defineConfig({
  plugins: [
    react(),
    tailwindcss(),
    commandStatus(),
    pageTexts(resolve(import.meta.dirname, "src/pages")),
  ],
  base: "/",
  resolve: {
    // The router's package points every bundler at its development build (checks and warnings
    // for the developer); the app ships the production build beside it.
    alias: [
      ["react-router", "index.mjs"],
      ["react-router/dom", "dom-export.mjs"],
    ].map(([name, file]) => ({
      find: new RegExp(`^${name}$`),
      replacement: resolve(import.meta.dirname, "node_modules/react-router/dist/production", file),
    })),
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsDir: "assets",
    // No inline module preload polyfill: the page runs no inline script but the theme script.
    modulePreload: { polyfill: false },
    chunkSizeWarningLimit: 1500,
    rolldownOptions: {
      output: {
        codeSplitting: {
          // What the first frame needs stays in one chunk beside the entry; the poster's image
          // libraries are a chunk of their own (left to the automatic split they shared a chunk
          // with the module runtime, and were fetched at start-up with the entry).
          groups: [
            {
              name: "poster-libs",
              test: /node_modules[\\/](qrcode|html-to-image|dijkstrajs)[\\/]/,
              priority: 2,
            },
            { name: "shell", tags: ["$initial"], priority: 1 },
          ],
        },
      },
    },
  },
  test: {
    // Tests run in Node; a test that needs a DOM says so in its first line
    // (`// @vitest-environment jsdom`), since a DOM costs each file a second or more to set up.
    environment: "node",
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
    setupFiles: ["src/test/setupTranslations.ts"],
    // Tests that mount whole pages load their chunks first; on a busy machine that alone can
    // take longer than the default five seconds.
    testTimeout: 20_000,
  },
});

import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import zh from "./locales/zh";
import en from "./locales/en";
import { resolveLanguage } from "./index";
import { analysisSections } from "../routing/sections";
import { suites } from "../suites/suiteDefinitions";
import { SOURCE_TYPES } from "../lib/sourceTypes";
import { IMPORT_FIELDS } from "../pages/import/importLabels";

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) return sources(p);
    return /\.(ts|tsx)$/.test(name) && !name.includes(".test.") && !p.includes("locales")
      ? [p]
      : [];
  });
}

const root = join(__dirname, "..");
const code = sources(root).map((p) => readFileSync(p, "utf8"));
const literal = new Set<string>();
for (const text of code) {
  for (const m of text.matchAll(/\bt\(\s*"([\w.-]+)"/g)) literal.add(m[1]);
  for (const m of text.matchAll(
    /"((?:components|dashboard|import|accounts|performance|errors|nav|common|app|settings|trades|equity_curve|analysis_basis|analysis_nav|ea)\.[\w.-]+)"/g,
  ))
    literal.add(m[1]);
}

// Keys built at run time from a prefix and a value.
const built = [
  ...suites.flatMap((suite) => suite.tabs.flatMap((tab) => [tab.labelKey, tab.hintKey])),
  ...["light", "dark", "system"].map((x) => `settings.themes.${x}`),
  ...["zh", "zh-TW", "en"].map((x) => `settings.languages.${x}`),
  ...analysisSections.flatMap((s) => [
    `analysis_nav.sec_${s.id}`,
    `analysis_nav.sec_${s.id}_desc`,
    ...(s.menu ? [`analysis_nav.menu_${s.id}`] : []),
    ...s.subs.flatMap((x) => [`analysis_nav.sub_${x.id}`, `analysis_nav.sub_${x.id}_hint`]),
  ]),
  ...["standardized", "report", "account"].flatMap((k) => [
    `dashboard.caliber_dialog.${k}_title`,
    `dashboard.caliber_dialog.${k}_desc`,
  ]),
  ...["cashflow", "report", "standardized"].map((k) => `performance.hero_return_${k}`),
  ...SOURCE_TYPES.flatMap((s) => [`import.source.${s}`, `accounts.src.${s}`]),
  ...IMPORT_FIELDS.map((f) => `import.field.${f}`),
  ...[
    "auth_required",
    "rpc_sidecar_down",
    "rpc_timeout",
    "rpc_invalid_params",
    "internal",
    "io_unknown",
    "json_parse",
    "task_cancelled",
  ].map((c) => `errors.code.${c}`),
];
const ONLY_SIMPLIFIED = new Set([
  "dashboard.dd.account_path_short",
  "dashboard.dd.report_original_short",
  "dashboard.dd.summary_prefix",
]);

describe("translation tables", () => {
  it("hold every key the code uses, in both languages", () => {
    const keys = [...literal, ...built];
    expect(keys.length).toBeGreaterThan(400);
    expect(keys.filter((k) => !(k in zh))).toEqual([]);
    expect(keys.filter((k) => !(k in en) && !ONLY_SIMPLIFIED.has(k))).toEqual([]);
  });

  it("give each English text exactly the placeholders of its Simplified twin", () => {
    const names = (s: string) => [...s.matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort();
    const mismatched = Object.keys(en).filter(
      (k) => JSON.stringify(names(en[k])) !== JSON.stringify(names(zh[k] ?? "")),
    );
    expect(mismatched).toEqual([]);
  });

  it("leave the Simplified-only keys out of English", () => {
    for (const k of ONLY_SIMPLIFIED) expect(en[k]).toBeUndefined();
  });
});

describe("stored language", () => {
  it.each<[string | null, string]>([
    [null, "zh"],
    ["zh-tw", "zh-TW"],
    ["en-GB", "en"],
    ["fr", "zh"],
    ["ZH", "zh"],
  ])("%j → %s", (stored, lang) => expect(resolveLanguage(stored)).toBe(lang));
});

import catalogue from "./keyCatalogue.json";

describe("key catalogue", () => {
  const names = new Set<string>(catalogue as string[]);
  it("holds 4,600 keys, and both tables use only its keys", () => {
    expect(names.size).toBe(4600);
    expect(Object.keys(zh).filter((k) => !names.has(k))).toEqual([]);
    expect(Object.keys(en).filter((k) => !(k in zh))).toEqual([]);
  });

  it.each([
    "app",
    "nav",
    "common",
    "command_palette",
    "errors",
    "analysis_basis",
    "equity_curve",
    "analysis_nav",
    "suites",
    "diagnosis",
  ])("has every key of the %s group in Simplified Chinese", (group) => {
    const missing = [...names].filter((k) => k.startsWith(`${group}.`) && !(k in zh));
    // The sections without a sidebar entry of their own have no menu key.
    expect(missing.filter((k) => k !== "analysis_nav.menu_professional")).toEqual([]);
  });
});

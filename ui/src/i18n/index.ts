// The page's languages: which one is chosen, the text tables loaded for it, and the lookup with
// its fallback to Simplified Chinese.
import i18next from "i18next";
import { initReactI18next } from "react-i18next";
import zh from "./locales/zh";
import pageTextLoaders from "virtual:kovra-page-texts";
import { countOf, singularsOf } from "./plurals";
import { readStorage, writeStorage } from "../lib/storage";

export const LANG_KEY = "kovra.lang";
export const SUPPORTED_LANGUAGES = ["zh", "zh-TW", "en"] as const;
export type Language = (typeof SUPPORTED_LANGUAGES)[number];

export function resolveLanguage(stored: string | null): Language {
  if (!stored) return "zh";
  const whole = SUPPORTED_LANGUAGES.find((l) => l.toLowerCase() === stored.toLowerCase());
  if (whole) return whole;
  const base = stored.split(/[-_]/)[0].toLowerCase();
  const part = SUPPORTED_LANGUAGES.find((l) => l === base);
  return part ?? "zh";
}

let initialised = false;

// The Simplified table is in the entry chunk: it is the default and every lookup's fallback. The
// English table is a chunk of its own, fetched only when the page is shown in English.
type Table = Record<string, string>;
const tables: { zh: Table; en?: Table } = { zh };

// The placeholder whose number picks the form of each counted English text.
const countedBy: Table = {};

/** Adds a table (or more texts of one) to a language, before or after start-up. */
export function addTranslationTable(lang: "zh" | "en", given: Table): void {
  let flat = given;
  if (lang === "en") {
    const singulars = singularsOf(given);
    Object.assign(countedBy, singulars.countedBy);
    flat = { ...singulars.texts, ...given };
  }
  tables[lang] = { ...tables[lang], ...flat };
  if (initialised) i18next.addResourceBundle(lang, "translation", flat, true, true);
}

const pageTexts = new Map<string, Promise<void>>();

/**
 * Fetches the Simplified texts a page folder's page draws (once); its chunk waits for them. A
 * failed fetch leaves the lookups to their fallbacks and is tried again on the next visit.
 */
export function loadPageTexts(folder: string): Promise<void> {
  const load = pageTextLoaders[folder];
  if (!load) return Promise.resolve();
  let loading = pageTexts.get(folder);
  if (!loading) {
    loading = load().then(
      (m) => addTranslationTable("zh", m.default),
      () => {
        pageTexts.delete(folder);
      },
    );
    pageTexts.set(folder, loading);
  }
  return loading;
}

/** Fetches the texts the current language needs beyond the Simplified table. */
export async function loadLanguageTexts(lang: Language = currentLanguage()): Promise<void> {
  if (lang !== "en" || tables.en) return;
  addTranslationTable("en", (await import("./locales/en")).default);
}

// The document's language, for assistive technology, hyphenation and the browser's own texts.
export const documentLanguage = (lang: Language): string => (lang === "zh" ? "zh-CN" : lang);

export function initTranslations(): Language {
  const stored = readStorage(LANG_KEY);
  const lang = resolveLanguage(stored);
  if (stored !== lang) writeStorage(LANG_KEY, lang);
  if (typeof document !== "undefined") document.documentElement.lang = documentLanguage(lang);
  if (!initialised) {
    initialised = true;
    void i18next.use(initReactI18next).init({
      resources: Object.fromEntries(
        Object.entries(tables).map(([code, flat]) => [code, { translation: flat }]),
      ),
      lng: lang,
      fallbackLng: "zh",
      supportedLngs: [...SUPPORTED_LANGUAGES],
      ns: ["translation"],
      // The tables stay flat "a.b.c" maps: a key is looked up whole, nothing is nested at start.
      keySeparator: false,
      defaultNS: "translation",
      interpolation: { escapeValue: false },
      returnNull: false,
      initImmediate: false,
      react: { useSuspense: false },
    } as Parameters<typeof i18next.init>[0]);
  }
  return lang;
}

export function currentLanguage(): Language {
  return resolveLanguage(i18next.language ?? null);
}

// Switching stores the choice and reloads: a page never has to undo a conversion.
export async function switchLanguage(code: Language): Promise<void> {
  if (code === currentLanguage()) return;
  await i18next.changeLanguage(code);
  writeStorage(LANG_KEY, code);
  window.location.reload();
}

// The number a counted text's placeholder holds (`n` unless the text counts by another) also
// picks the plural form ("1 account", "2 accounts"): i18next chooses by `count` alone.
export function t(key: string, options?: Record<string, unknown> | string): string {
  if (!initialised) initTranslations();
  let opts = typeof options === "string" ? { defaultValue: options } : options;
  if (opts && opts.count === undefined) {
    const count = countOf(opts[countedBy[key] ?? "n"]);
    if (count !== undefined) opts = { ...opts, count };
  }
  return i18next.t(key, opts as never) as unknown as string;
}

export function displayLocale(): string {
  return currentLanguage().startsWith("en") ? "en-US" : "zh-CN";
}

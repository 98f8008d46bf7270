// Every page and suite tab in Simplified Chinese, English and Traditional Chinese with a yen
// account and a dollar account as the scope, in headless chromium against the real
// `kovra --headless` (one kovra and one browser per language, the languages side by side, each
// walking the two scopes in turn). Each page must show money only in the scope's currency, no
// Latin words on a Chinese page beyond the page's own and the report's names, no Han characters
// on an English page beyond the report's names, no negative zero and no count with decimals.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { join } from "node:path";
import {
  ipcCall,
  notBuilt,
  realFixture,
  repoRoot,
  untilReady,
} from "./support/kovra.mjs";
import {
  destinations,
  fixedChinese,
  openAs,
  read,
  settle,
  shownLines,
  withReports,
} from "./support/walk.mjs";

const scopes = [
  {
    name: "jpy",
    file: realFixture("mt5_html", "oanda-japan-jpy-japanese.html"),
    // Money in another currency: a dollar sign, or a dollar code beside an amount or as the unit
    // of a field or a rate ("(USD)", "USD/手"); a symbol such as "USD/JPY" names no money.
    foreignMoney:
      /[+\-−]?\$\s?[\d,.]*\d|[\d,.]*\d ?USD\b|\bUSD ?[+\-−]?[\d,.]*\d(?![\d,.]*%)|[(（]USD[)）]|\bUSD\s?\/\s?(手|lot)/g,
  },
  {
    name: "usd",
    file: realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm"),
    foreignMoney:
      /[+\-−]?[¥￥]\s?[\d,.]*\d|[\d,.]*\d ?JPY\b|\bJPY ?[+\-−]?[\d,.]*\d(?![\d,.]*%)|[(（]JPY[)）]|\bJPY\s?\/\s?(手|lot)/g,
  },
];
const languages = ["zh", "en", "zh-TW"];

// Known failures: what the walk finds that is being mended elsewhere now (currencies, engine
// texts, number formats). Empty this table as those mends land; a finding not listed fails the
// walk, and an entry no longer found is named in the test's diagnostics. Each entry: page,
// language, scope, kind, offending text.
const knownFailures = [].map(([page, lang, scope, kind, text]) => ({
  page,
  lang,
  scope,
  kind,
  text,
}));

const CJK = /[\u3400-\u9fff\uf900-\ufaff]/g;

// Latin words a Chinese page may show besides the report's names. First the words the page's own
// Chinese texts use (product names, method names, units the translation keeps), read from the
// front end's Chinese dictionaries with their placeholders and markup taken out; then the
// abbreviations and names of the trade a Chinese trader reads as they are.
function ownLatinWords() {
  const files = [
    ...readdirSync(join(repoRoot, "ui", "src", "i18n", "locales"))
      .filter((f) => /^zh\..*ts$/.test(f))
      .map((f) => ["ui", "src", "i18n", "locales", f]),
    // The engine's coded notes, written from the message catalogue.
    ["ui", "src", "i18n", "generated", "messages.zh.ts"],
    ...readdirSync(join(repoRoot, "ui", "src", "pages"), {
      withFileTypes: true,
    })
      .filter((d) => d.isDirectory())
      .flatMap((d) =>
        readdirSync(join(repoRoot, "ui", "src", "pages", d.name))
          .filter((f) => f === "texts.zh.ts")
          .map((f) => ["ui", "src", "pages", d.name, f]),
      ),
  ];
  const words = new Set();
  for (const parts of files)
    for (const m of read(...parts).matchAll(
      /:\s*"((?:[^"\\]|\\.)*)"|:\s*`([^`]*)`/g,
    ))
      for (const w of (m[1] ?? m[2])
        .replace(/\{\{[^}]*\}\}|\$\{[^}]*\}|<[^>]*>/g, "")
        .matchAll(/[A-Za-z][A-Za-z0-9]*/g))
        words.add(w[0].toLowerCase());
  assert.ok(words.size > 20, "the Chinese texts' own Latin words were read");
  return words;
}
const tradeWords = [
  // MetaTrader and its report's own terms.
  "EA",
  "MT4",
  "MT5",
  "Magic",
  "pips",
  "pip",
  "SL",
  "TP",
  // Figures known by their letters.
  "MAE",
  "MFE",
  "SQN",
  "PF",
  "K",
  "R",
  "Z",
  "KPI",
  "IS",
  "OOS",
  "CAGR",
  "MDD",
  // Currency codes and time zones.
  "USD",
  "JPY",
  "EUR",
  "GBP",
  "CHF",
  "AUD",
  "CAD",
  "NZD",
  "CNY",
  "HKD",
  "UTC",
  "GMT",
  // File kinds a page names.
  "CSV",
  "HTML",
  "HTM",
  "XLSX",
  "PDF",
  "PNG",
  "JSON",
  // The heat map's year-to-date column; gold and silver as currencies.
  "YTD",
  "XAU",
  "XAG",
].map((w) => w.toLowerCase());

// A negative zero: a minus before a zero amount, with or without a currency sign or decimals.
const negativeZero = /(?<![\d.,:\w])[−-]\s?[$¥￥€£]?\s?0([.,]0+)?(?![\d.,])%?/g;
// A count written with decimals: a count of trades or times with a fraction, or a figure with
// decimals under a count's label.
const decimalCount =
  /\b\d[\d,]*\.\d+\s?(笔|筆|trades?\b|单|單|次)|(笔数|筆數|交易数|交易數|交易次数|交易次數|Trades|Trade frequency)[:：\s]\s?\d[\d,]*\.\d+(?![\d%])/g;
// What a Chinese page may write in Latin letters that is no word: keyboard shortcuts, version
// numbers, web addresses, and codes and ids (a run of letters and digits mixed, such as a
// verification code or an id's hex prefix).
const notWords = [
  /\b(Ctrl|Alt|Shift|Cmd|alt|ctrl|shift)\+\w\b/g,
  /\bv\d+(\.\d+)+\b/g,
  /\b[\w-]+\.(app|com|net|org|io)\b/g,
  /\S*(?=\S*\d)(?=\S*[A-Za-z])\S{12,}/g,
  /\b(?=[0-9a-f]*\d)(?=[0-9a-f]*[a-f])[0-9a-f]{8,}\b/g,
];
// English words that are fixed texts of their page in every language: the what-if scenario
// panel's "Scenario" tag.
const fixedLatin = { whatif: ["Scenario"] };
// A grade letter or a variable ("A", "K", "N") is no word either.
const singleCapital = /^[A-Z]$/;

// A name is taken out where it stands as a whole, not where its letters happen to stand inside a
// longer word.
const escaped = (n) => n.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
const remove = (line, names) =>
  names.reduce(
    (l, n) =>
      l.replace(
        new RegExp(`(?<![A-Za-z0-9])${escaped(n)}(?![A-Za-z0-9])`, "g"),
        " ",
      ),
    line,
  );

// The findings of one page, each as the offending text: the foreign money, the figure, or the
// words.
function findingsOf(lines, { lang, page, scope, allowed, names }) {
  const out = [];
  const add = (kind, text) =>
    out.push({ page, lang, scope: scope.name, kind, text });
  const each = (kind, re, line) => {
    for (const m of line.matchAll(re)) add(kind, m[0].trim());
  };
  // Where no price reaches the account's currency, the currency exposure values its notionals in
  // dollars and names them so in its column heads: those amounts are labelled, not foreign.
  const labelledDollars =
    page === "currency-exposure" && lines.some((l) => /[(（]USD[)）]/.test(l));
  for (const line of lines) {
    const own = remove(line, names);
    // The accounts page lists every account, each in its own currency.
    if (page !== "accounts" && !labelledDollars)
      each("currency", scope.foreignMoney, own);
    if (lang === "en") {
      const han = remove(own, fixedChinese).match(CJK);
      if (han) add("han on english page", han.join(""));
    } else {
      const words = notWords
        .reduce((l, re) => l.replace(re, " "), own)
        .match(/[A-Za-z][A-Za-z0-9]*/g);
      const latin = (words ?? []).filter(
        (w) =>
          !allowed.has(w.toLowerCase()) &&
          !singleCapital.test(w) &&
          !(fixedLatin[page] ?? []).includes(w),
      );
      if (latin.length) add("latin on chinese page", latin.join(" "));
    }
    each("negative zero", negativeZero, line);
    each("count with decimals", decimalCount, line);
  }
  return out;
}

// Names that come from the report itself: the account's name, broker and number, the symbols,
// and the comments (where EAs write their names).
async function reportNames(page, accountId) {
  const names = new Set();
  const listed = await ipcCall(page, "kovra_list_accounts", {});
  assert.equal(listed.status, 200);
  for (const a of listed.body)
    for (const v of [a.name, a.broker, a.account_no])
      if (v) names.add(String(v));
  for (let p = 1; ; p++) {
    const r = await ipcCall(page, "kovra_list_trades", {
      accountId,
      page: p,
      pageSize: 500,
    });
    assert.equal(r.status, 200);
    for (const t of r.body.rows)
      for (const v of [t.symbol, t.comment]) if (v) names.add(String(v));
    if (r.body.rows.length < 500) break;
  }
  // The longest first, so that a name inside another is taken out with it.
  return [...names].sort((a, b) => b.length - a.length);
}

const key = (f) => JSON.stringify([f.page, f.lang, f.scope, f.kind, f.text]);

test(
  "every page in three languages shows a yen and a dollar scope in their own currency and words",
  { skip: notBuilt, timeout: 900_000, concurrency: true },
  async (t) => {
    const places = destinations();
    const allowed = new Set([...ownLatinWords(), ...tradeWords]);
    const found = [];
    await Promise.all(
      languages.map((lang) =>
        t.test(lang, async () => {
          await withReports(
            scopes.map((s) => s.file),
            async ({ app, page: first, tracker: firstTracker, ids: order }) => {
              const ids = Object.fromEntries(
                scopes.map((s, i) => [s.name, order[i]]),
              );
              // The glossary is a dictionary of both languages: a Chinese glossary page names each
              // term's English name and abbreviation beside its Chinese one.
              const glossary = await ipcCall(first, "kovra_glossary_list", {});
              assert.equal(glossary.status, 200);
              const englishNames = [];
              const collect = (v) => {
                if (Array.isArray(v)) v.forEach(collect);
                else if (v && typeof v === "object")
                  for (const [k, x] of Object.entries(v))
                    if (
                      (k === "name_en" || k === "abbr") &&
                      typeof x === "string"
                    )
                      englishNames.push(x);
                    else collect(x);
              };
              collect(glossary.body);
              assert.ok(
                englishNames.length > 0,
                "the glossary's names were read",
              );
              // One page walks both scopes in turn: a second page beside it never sees the engine
              // ready.
              const page = first;
              const tracker = firstTracker;
              for (const scope of scopes) {
                const names = await reportNames(page, ids[scope.name]);
                await openAs(page, app.url, ids[scope.name], lang, untilReady);
                for (const place of places) {
                  const where = `${lang} ${place.id} (${scope.name})`;
                  await page.goto(new URL(`/#${place.route}`, app.url).href);
                  await page.waitForTimeout(150);
                  await settle(page, tracker, where);
                  if (lang === "zh-TW")
                    await page.waitForFunction(
                      () => document.documentElement.lang === "zh-TW",
                    );
                  found.push(
                    ...findingsOf(await shownLines(page), {
                      lang,
                      page: place.id,
                      scope,
                      allowed,
                      names:
                        place.id === "glossary"
                          ? [...names, ...englishNames].sort(
                              (a, b) => b.length - a.length,
                            )
                          : names,
                    }),
                  );
                }
              }
            },
          );
        }),
      ),
    );
    const known = new Set(knownFailures.map(key));
    const unique = [...new Map(found.map((f) => [key(f), f])).values()];
    const fresh = unique.filter((f) => !known.has(key(f)));
    const mended = knownFailures.filter(
      (k) => !unique.some((f) => key(f) === key(k)),
    );
    if (mended.length)
      t.diagnostic(
        `known failures no longer found (remove them from the table):\n${mended.map(key).join("\n")}`,
      );
    assert.deepEqual(
      fresh,
      [],
      fresh
        .map((f) => `${f.lang} ${f.page} (${f.scope}) ${f.kind}: ${f.text}`)
        .join("\n"),
    );
  },
);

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
const knownFailures = [
  // currency
  // The exposure's notionals are the engine's dollar amounts, written and labelled as dollars;
  // converting them into a yen account's currency is still to come.
  ["currency-exposure", "zh", "jpy", "currency", "$9,399"],
  ["currency-exposure", "zh", "jpy", "currency", "（USD）"],
  ["currency-exposure", "en", "jpy", "currency", "$9,399"],
  ["currency-exposure", "en", "jpy", "currency", "(USD)"],
  ["currency-exposure", "zh-TW", "jpy", "currency", "$9,399"],
  ["currency-exposure", "zh-TW", "jpy", "currency", "（USD）"],
  ["stress-scenarios", "zh", "jpy", "currency", "100,000 USD"],
  ["stress-scenarios", "en", "jpy", "currency", "100,000 USD"],
  ["stress-scenarios", "zh-TW", "jpy", "currency", "100,000 USD"],
  ["stress-suite", "zh", "jpy", "currency", "100,000 USD"],
  ["stress-suite", "en", "jpy", "currency", "100,000 USD"],
  ["stress-suite", "zh-TW", "jpy", "currency", "100,000 USD"],
  // latin on chinese page
  ["ai-review-plus", "zh", "jpy", "latin on chinese page", "XHIGH"],
  ["ai-review-plus", "zh-TW", "jpy", "latin on chinese page", "XHIGH"],
  ["ai-review-plus", "zh", "usd", "latin on chinese page", "XHIGH"],
  ["ai-review-plus", "zh-TW", "usd", "latin on chinese page", "XHIGH"],
  ["coach", "zh", "usd", "latin on chinese page", "d"],
  ["coach", "zh", "usd", "latin on chinese page", "m"],
  ["coach", "zh", "usd", "latin on chinese page", "m m"],
  ["coach", "zh", "usd", "latin on chinese page", "s m"],
  ["coach", "zh", "usd", "latin on chinese page", "s s"],
  ["coach", "zh-TW", "usd", "latin on chinese page", "d"],
  ["coach", "zh-TW", "usd", "latin on chinese page", "m"],
  ["coach", "zh-TW", "usd", "latin on chinese page", "m m"],
  ["coach", "zh-TW", "usd", "latin on chinese page", "s m"],
  ["coach", "zh-TW", "usd", "latin on chinese page", "s s"],
  ["cohort", "zh", "jpy", "latin on chinese page", "Key"],
  ["cohort", "zh", "jpy", "latin on chinese page", "m"],
  ["cohort", "zh-TW", "jpy", "latin on chinese page", "Key"],
  ["cohort", "zh-TW", "jpy", "latin on chinese page", "m"],
  ["cohort", "zh", "usd", "latin on chinese page", "Key"],
  ["cohort", "zh", "usd", "latin on chinese page", "m m m m m m m"],
  ["cohort", "zh-TW", "usd", "latin on chinese page", "Key"],
  ["cohort", "zh-TW", "usd", "latin on chinese page", "m m m m m m m"],
  ["custom-report", "zh", "jpy", "latin on chinese page", "d"],
  ["custom-report", "zh-TW", "jpy", "latin on chinese page", "d"],
  ["custom-report", "zh", "usd", "latin on chinese page", "d"],
  ["custom-report", "zh-TW", "usd", "latin on chinese page", "d"],
  ["export-suite", "zh", "jpy", "latin on chinese page", "d"],
  ["export-suite", "zh-TW", "jpy", "latin on chinese page", "d"],
  ["export-suite", "zh", "usd", "latin on chinese page", "d"],
  ["export-suite", "zh-TW", "usd", "latin on chinese page", "d"],
  [
    "glossary",
    "zh",
    "jpy",
    "latin on chinese page",
    "mean return risk free stdev return",
  ],
  [
    "glossary",
    "zh-TW",
    "jpy",
    "latin on chinese page",
    "mean return risk free stdev return",
  ],
  [
    "glossary",
    "zh",
    "usd",
    "latin on chinese page",
    "mean return risk free stdev return",
  ],
  [
    "glossary",
    "zh-TW",
    "usd",
    "latin on chinese page",
    "mean return risk free stdev return",
  ],
  ["market-cohort", "zh", "jpy", "latin on chinese page", "Key"],
  ["market-cohort", "zh", "jpy", "latin on chinese page", "m"],
  ["market-cohort", "zh-TW", "jpy", "latin on chinese page", "Key"],
  ["market-cohort", "zh-TW", "jpy", "latin on chinese page", "m"],
  ["market-cohort", "zh", "usd", "latin on chinese page", "Key"],
  ["market-cohort", "zh", "usd", "latin on chinese page", "m m m m m m m"],
  ["market-cohort", "zh-TW", "usd", "latin on chinese page", "Key"],
  ["market-cohort", "zh-TW", "usd", "latin on chinese page", "m m m m m m m"],
  ["statistical-evidence", "zh", "jpy", "latin on chinese page", "stat"],
  ["statistical-evidence", "zh-TW", "jpy", "latin on chinese page", "stat"],
  ["statistical-evidence", "zh", "usd", "latin on chinese page", "stat"],
  ["statistical-evidence", "zh-TW", "usd", "latin on chinese page", "stat"],
  ["strategy-degradation", "zh", "usd", "latin on chinese page", "INFO"],
  ["strategy-degradation", "zh-TW", "usd", "latin on chinese page", "INFO"],
  ["streak-timeline", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["streak-timeline", "zh", "jpy", "latin on chinese page", "win streak"],
  ["streak-timeline", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["streak-timeline", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["streak-timeline", "zh", "usd", "latin on chinese page", "flat streak"],
  ["streak-timeline", "zh", "usd", "latin on chinese page", "loss streak"],
  ["streak-timeline", "zh", "usd", "latin on chinese page", "win streak"],
  ["streak-timeline", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["streak-timeline", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["streak-timeline", "zh-TW", "usd", "latin on chinese page", "win streak"],
  ["stress-scenarios", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["stress-scenarios", "zh", "jpy", "latin on chinese page", "win streak"],
  ["stress-scenarios", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["stress-scenarios", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["stress-scenarios", "zh", "usd", "latin on chinese page", "d"],
  ["stress-scenarios", "zh", "usd", "latin on chinese page", "flat streak"],
  ["stress-scenarios", "zh", "usd", "latin on chinese page", "loss streak"],
  ["stress-scenarios", "zh", "usd", "latin on chinese page", "win streak"],
  ["stress-scenarios", "zh-TW", "usd", "latin on chinese page", "d"],
  ["stress-scenarios", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["stress-scenarios", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["stress-scenarios", "zh-TW", "usd", "latin on chinese page", "win streak"],
  ["stress-suite", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["stress-suite", "zh", "jpy", "latin on chinese page", "win streak"],
  ["stress-suite", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["stress-suite", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["stress-suite", "zh", "usd", "latin on chinese page", "d"],
  ["stress-suite", "zh", "usd", "latin on chinese page", "flat streak"],
  ["stress-suite", "zh", "usd", "latin on chinese page", "loss streak"],
  ["stress-suite", "zh", "usd", "latin on chinese page", "win streak"],
  ["stress-suite", "zh-TW", "usd", "latin on chinese page", "d"],
  ["stress-suite", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["stress-suite", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["stress-suite", "zh-TW", "usd", "latin on chinese page", "win streak"],
  ["stress-test", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["stress-test", "zh", "jpy", "latin on chinese page", "win streak"],
  ["stress-test", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["stress-test", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["stress-test", "zh", "usd", "latin on chinese page", "flat streak"],
  ["stress-test", "zh", "usd", "latin on chinese page", "loss streak"],
  ["stress-test", "zh", "usd", "latin on chinese page", "win streak"],
  ["stress-test", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["stress-test", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["stress-test", "zh-TW", "usd", "latin on chinese page", "win streak"],
  ["symbol-deep-dive", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["symbol-deep-dive", "zh", "jpy", "latin on chinese page", "win streak"],
  ["symbol-deep-dive", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["symbol-deep-dive", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["symbol-deep-dive", "zh", "usd", "latin on chinese page", "flat streak"],
  ["symbol-deep-dive", "zh", "usd", "latin on chinese page", "loss streak"],
  ["symbol-deep-dive", "zh", "usd", "latin on chinese page", "win streak"],
  ["symbol-deep-dive", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["symbol-deep-dive", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["symbol-deep-dive", "zh-TW", "usd", "latin on chinese page", "win streak"],
  ["time-machine", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["time-machine", "zh", "jpy", "latin on chinese page", "win streak"],
  ["time-machine", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["time-machine", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["time-machine", "zh", "usd", "latin on chinese page", "flat streak"],
  ["time-machine", "zh", "usd", "latin on chinese page", "loss streak"],
  ["time-machine", "zh", "usd", "latin on chinese page", "win streak"],
  ["time-machine", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["time-machine", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["time-machine", "zh-TW", "usd", "latin on chinese page", "win streak"],
  ["trades", "zh", "jpy", "latin on chinese page", "Ticket"],
  ["trades", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["trades", "zh", "jpy", "latin on chinese page", "win streak"],
  ["trades", "zh-TW", "jpy", "latin on chinese page", "Ticket"],
  ["trades", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["trades", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["trades", "zh", "usd", "latin on chinese page", "Ticket"],
  ["trades", "zh", "usd", "latin on chinese page", "flat streak"],
  ["trades", "zh", "usd", "latin on chinese page", "loss streak"],
  ["trades", "zh", "usd", "latin on chinese page", "win streak"],
  ["trades", "zh-TW", "usd", "latin on chinese page", "Ticket"],
  ["trades", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["trades", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["trades", "zh-TW", "usd", "latin on chinese page", "win streak"],
  ["trading-style", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["trading-style", "zh", "jpy", "latin on chinese page", "win streak"],
  ["trading-style", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["trading-style", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["trading-style", "zh", "usd", "latin on chinese page", "flat streak"],
  ["trading-style", "zh", "usd", "latin on chinese page", "loss streak"],
  ["trading-style", "zh", "usd", "latin on chinese page", "win streak"],
  ["trading-style", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["trading-style", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["trading-style", "zh-TW", "usd", "latin on chinese page", "win streak"],
  ["walkforward", "zh", "jpy", "latin on chinese page", "loss streak"],
  ["walkforward", "zh", "jpy", "latin on chinese page", "win streak"],
  ["walkforward", "zh-TW", "jpy", "latin on chinese page", "loss streak"],
  ["walkforward", "zh-TW", "jpy", "latin on chinese page", "win streak"],
  ["walkforward", "zh", "usd", "latin on chinese page", "flat streak"],
  ["walkforward", "zh", "usd", "latin on chinese page", "loss streak"],
  ["walkforward", "zh", "usd", "latin on chinese page", "win streak"],
  ["walkforward", "zh-TW", "usd", "latin on chinese page", "flat streak"],
  ["walkforward", "zh-TW", "usd", "latin on chinese page", "loss streak"],
  ["walkforward", "zh-TW", "usd", "latin on chinese page", "win streak"],
  // negative zero
  ["cooling-period", "zh", "usd", "negative zero", "-$0"],
  ["cooling-period", "en", "usd", "negative zero", "-$0"],
  ["cooling-period", "zh-TW", "usd", "negative zero", "-$0"],
  ["daily-behavior", "zh", "usd", "negative zero", "-$0"],
  ["daily-behavior", "en", "usd", "negative zero", "-$0"],
  ["daily-behavior", "zh-TW", "usd", "negative zero", "-$0"],
  ["daily-exposure", "zh", "usd", "negative zero", "-$0"],
  ["daily-exposure", "en", "usd", "negative zero", "-$0"],
  ["daily-exposure", "zh-TW", "usd", "negative zero", "-$0"],
  ["entry-price-percentile", "zh", "usd", "negative zero", "-$0"],
  ["entry-price-percentile", "en", "usd", "negative zero", "-$0"],
  ["entry-price-percentile", "zh-TW", "usd", "negative zero", "-$0"],
  ["overnight-weekend", "zh", "usd", "negative zero", "-$0"],
  ["overnight-weekend", "en", "usd", "negative zero", "-$0"],
  ["overnight-weekend", "zh-TW", "usd", "negative zero", "-$0"],
  ["streak-timeline", "zh", "usd", "negative zero", "-$0"],
  ["streak-timeline", "en", "usd", "negative zero", "-$0"],
  ["streak-timeline", "zh-TW", "usd", "negative zero", "-$0"],
  ["stress-scenarios", "zh", "jpy", "negative zero", "-0.0%"],
  ["stress-scenarios", "en", "jpy", "negative zero", "-0.0%"],
  ["stress-scenarios", "zh-TW", "jpy", "negative zero", "-0.0%"],
  ["stress-scenarios", "zh", "usd", "negative zero", "-$0"],
  ["stress-scenarios", "en", "usd", "negative zero", "-$0"],
  ["stress-scenarios", "zh-TW", "usd", "negative zero", "-$0"],
  ["stress-suite", "zh", "jpy", "negative zero", "-0.0%"],
  ["stress-suite", "en", "jpy", "negative zero", "-0.0%"],
  ["stress-suite", "zh-TW", "jpy", "negative zero", "-0.0%"],
  ["stress-suite", "zh", "usd", "negative zero", "-$0"],
  ["stress-suite", "en", "usd", "negative zero", "-$0"],
  ["stress-suite", "zh-TW", "usd", "negative zero", "-$0"],
  ["stress-test", "zh", "usd", "negative zero", "-$0"],
  ["stress-test", "en", "usd", "negative zero", "-$0"],
  ["stress-test", "zh-TW", "usd", "negative zero", "-$0"],
  ["symbol-deep-dive", "zh", "usd", "negative zero", "-$0"],
  ["symbol-deep-dive", "en", "usd", "negative zero", "-$0"],
  ["symbol-deep-dive", "zh-TW", "usd", "negative zero", "-$0"],
  ["time-machine", "zh", "usd", "negative zero", "-$0"],
  ["time-machine", "en", "usd", "negative zero", "-$0"],
  ["time-machine", "zh-TW", "usd", "negative zero", "-$0"],
  ["trades", "zh", "usd", "negative zero", "-$0"],
  ["trades", "en", "usd", "negative zero", "-$0"],
  ["trades", "zh-TW", "usd", "negative zero", "-$0"],
  ["trading-style", "zh", "usd", "negative zero", "-$0"],
  ["trading-style", "en", "usd", "negative zero", "-$0"],
  ["trading-style", "zh-TW", "usd", "negative zero", "-$0"],
  ["walkforward", "zh", "usd", "negative zero", "-$0"],
  ["walkforward", "en", "usd", "negative zero", "-$0"],
  ["walkforward", "zh-TW", "usd", "negative zero", "-$0"],
  ["whipsaw-detect", "zh", "usd", "negative zero", "-$0"],
  ["whipsaw-detect", "en", "usd", "negative zero", "-$0"],
  ["whipsaw-detect", "zh-TW", "usd", "negative zero", "-$0"],
].map(([page, lang, scope, kind, text]) => ({ page, lang, scope, kind, text }));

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
  for (const line of lines) {
    const own = remove(line, names);
    // The accounts page lists every account, each in its own currency.
    if (page !== "accounts") each("currency", scope.foreignMoney, own);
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

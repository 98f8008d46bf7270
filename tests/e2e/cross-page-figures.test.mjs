// One account's headline figures read from every page that shows them, in headless chromium
// against the real `kovra --headless`: a dollar account and a yen account, each imported alone
// and selected as the scope. Net profit, trade count, win rate, profit factor, maximum drawdown
// and Sharpe are read as the page renders them, their format normalised (currency sign, grouping,
// percent), and each must be one value on every page at the digits that page shows.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  ipcCall,
  notBuilt,
  realFixture,
  untilReady,
} from "./support/kovra.mjs";
import {
  chooseProject,
  destinations,
  openAs,
  settle,
  withReports,
} from "./support/walk.mjs";

const accounts = [
  {
    name: "usd",
    file: realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm"),
    currency: "$",
  },
  {
    name: "jpy",
    file: realFixture("mt5_html", "oanda-japan-jpy-japanese.html"),
    currency: "¥",
  },
];

// The figure each page shows under its English label. A label finds the line after it, the cell
// after it in a row ("Net profit\t$1.00"), the cell under it in a table's header, or the text
// after "Label:". A function reads what a label cannot.
//
// Pages left out, each for its reason: the periodic snapshot, the daily summary, the symbol deep
// dive, the strategy degradation and the out-of-sample pages show these figures over a period, a
// symbol or a window their labels name; the EA library shows published EAs, not the account; the
// portfolio master ranks portfolios of a project of two accounts or more, and shows no figure of
// a single account in scope; the risk metrics page shows no figure of the six.
const pages = [
  {
    id: "dashboard",
    net: "Net profit",
    trades: "Trades",
    winRate: "Win rate",
    profitFactor: "Profit factor",
    maxDrawdown: "Max drawdown",
    sharpe: "Standardized daily Sharpe",
  },
  {
    id: "performance",
    net: "Net profit",
    trades: "Trades",
    winRate: "Win rate",
    profitFactor: "Profit factor",
    // "Max drawdown" on this page is the amount; the percentage has its own label.
    maxDrawdown: "Max drawdown %",
    sharpe: "Standardized daily Sharpe",
  },
  { id: "drawdown", maxDrawdown: "Max drawdown (%)" },
  {
    id: "accounts",
    net: "Net",
    trades: "Trades",
    winRate: "Win rate",
    profitFactor: "Profit factor",
    maxDrawdown: "Drawdown",
  },
  {
    id: "magic",
    net: (p) => p.after(/ · total net (.+)$/),
    // Every trade belongs to one magic number: the groups' counts add up to the account's.
    trades: (p) => p.columnSum("Magic", "Trades"),
  },
  {
    // With no economic event kept, every day is an ordinary day: the ordinary-day figures are
    // the whole account's.
    id: "calendar",
    when: (p) => p.has(/^Economic events \(0\)$/),
    net: "Ordinary-day net",
    trades: "Ordinary-day trades",
    winRate: "Ordinary-day win rate",
  },
  {
    id: "public-profile",
    trades: "Trades",
    maxDrawdown: "Max drawdown",
    sharpe: "Sharpe",
  },
  {
    id: "custom-report",
    net: "Net profit",
    trades: "Total trades",
    winRate: "Win rate",
    profitFactor: "Profit factor",
    maxDrawdown: "Max drawdown",
    sharpe: "Standardized daily Sharpe",
  },
  {
    id: "compare",
    net: "Net profit",
    trades: "Trades",
    winRate: "Win rate",
    profitFactor: "Profit factor",
    maxDrawdown: "Max drawdown",
    sharpe: "Sharpe ratio",
  },
  {
    // The figures the review prompt hands over as the account's own.
    id: "ai-review-rule",
    net: "Net profit",
    trades: "Trades",
    winRate: "Win rate",
    profitFactor: "Profit factor",
    maxDrawdown: "Max drawdown",
    sharpe: "Standardised daily Sharpe",
  },
  {
    // The replay before any rule is the account as it is.
    id: "equity-control",
    net: "Baseline net profit",
    maxDrawdown: "Baseline max drawdown",
    sharpe: "Baseline Sharpe",
  },
  {
    // One account in scope: the combined figures are that account's, and so is its row.
    id: "portfolio",
    net: "Combined net profit",
    trades: "Total trades",
    winRate: "Win rate",
    sharpe: "Sharpe",
    maxDrawdown: "Max drawdown",
  },
  {
    // The replay opens at its last trade, where the snapshot is the whole account.
    id: "time-machine",
    when: (p) => p.has(/· trade (\d+) \/ \1$/),
    net: "Cumulative P/L",
    trades: (p) => p.after(/^(\d[\d,]*) trades closed$/),
    winRate: "Win rate so far",
    maxDrawdown: "Max drawdown",
  },
  { id: "stress-scenarios", net: "Original net P&L" },
  { id: "cost-transparency", net: "Actual net profit" },
];

const figures = [
  "net",
  "trades",
  "winRate",
  "profitFactor",
  "maxDrawdown",
  "sharpe",
];
// What each figure is written as: money, a count, a percentage or a plain ratio.
const kinds = {
  net: "money",
  trades: "count",
  winRate: "percent",
  profitFactor: "ratio",
  maxDrawdown: "percent",
  sharpe: "ratio",
};

// A figure's text as a number and the digits it shows; `null` for a figure the page shows as
// not available. Fails on a text that is not written as its kind is, so that a changed page is
// seen rather than read wrong.
function normalise(text, kind, currency) {
  const t = text.trim();
  if (t === "—" || t === "N/A") return null;
  const shapes = {
    money: /^([+\-−]?)([$¥€£])([\d,]+(\.\d+)?)$/,
    count: /^()()(\d[\d,]*)()$/,
    percent: /^([+\-−]?)()([\d,]+(\.\d+)?)%$/,
    ratio: /^([+\-−]?)()([\d,]+(\.\d+)?)$/,
  };
  const m = shapes[kind].exec(t);
  assert.ok(m, `"${t}" is not written as a ${kind}`);
  if (kind === "money")
    assert.equal(m[2], currency, `"${t}" is in the account's currency`);
  const value = Number(m[3].replace(/,/g, ""));
  return {
    value: m[1] === "" || m[1] === "+" ? value : -value,
    digits: m[4] ? m[4].length - 1 : 0,
  };
}

// The figures as one value: every reading within half a unit of its own last digit (and of the
// most precise reading's) of the most precise one.
function disagreements(readings) {
  const shown = readings.filter((r) => r.figure !== null);
  const values = new Set(readings.map((r) => r.figure === null));
  const out = [];
  if (values.size > 1)
    out.push(
      `shown on some pages, not available on others: ${readings.map((r) => `${r.page} ${r.text}`).join(", ")}`,
    );
  if (!shown.length) return out;
  const ref = shown.reduce((a, b) =>
    b.figure.digits > a.figure.digits ? b : a,
  );
  for (const r of shown) {
    const slack =
      0.5 * 10 ** -r.figure.digits + 0.5 * 10 ** -ref.figure.digits + 1e-9;
    if (Math.abs(r.figure.value - ref.figure.value) > slack)
      out.push(`${r.page} ${r.text} against ${ref.page} ${ref.text}`);
  }
  return out;
}

// Reads figures from the page's shown lines and tables.
function reader(lines, tables) {
  const same = (a, b) => a.trim().toLowerCase() === b.toLowerCase();
  const figureLike = /^[+\-−]?[$¥€£]?[\d,]+(\.\d+)?%?$|^—$|^N\/A$/;
  return {
    has: (re) => lines.some((l) => re.test(l)),
    after(re) {
      for (const l of lines) {
        const m = re.exec(l);
        if (m) return m[1];
      }
      return undefined;
    },
    label(label) {
      for (const [i, line] of lines.entries()) {
        const cells = line.split("\t").map((c) => c.trim());
        if (same(line, label)) {
          const next = (lines[i + 1] ?? "").trim();
          return figureLike.test(next) ? next : undefined;
        }
        if (cells.length === 2 && same(cells[0], label)) return cells[1];
        const colon = `${label.toLowerCase()}:`;
        if (line.toLowerCase().startsWith(colon))
          return line.slice(colon.length).trim().split(" ")[0];
      }
      for (const t of tables) {
        const col = t.head.findIndex((h) => same(h, label));
        if (col >= 0 && t.rows.length === 1) return t.rows[0][col];
      }
      return undefined;
    },
    columnSum(first, label) {
      const t = tables.find((t) => t.head.some((h) => same(h, first)));
      const col = t?.head.findIndex((h) => same(h, label)) ?? -1;
      if (col < 0) return undefined;
      return String(
        t.rows.reduce((s, r) => s + Number(r[col].replace(/,/g, "")), 0),
      );
    },
  };
}

// A reader of what the page shows now: its lines and its tables' cells.
async function readPage(page) {
  const shown = await page.evaluate(() => {
    const main = document.querySelector("main") ?? document.body;
    const cells = (tr) => [...tr.children].map((c) => c.innerText.trim());
    return {
      lines: main.innerText
        .split("\n")
        .map((l) => l.trim())
        .filter(Boolean),
      tables: [...main.querySelectorAll("table")].map((t) => ({
        head: [...t.querySelectorAll("thead th")].map((c) =>
          c.innerText.trim(),
        ),
        rows: [...t.querySelectorAll("tbody tr")].map(cells),
      })),
    };
  });
  return reader(shown.lines, shown.tables);
}

for (const account of accounts)
  test(
    `the ${account.name} account's headline figures are one value on every page`,
    { skip: notBuilt, timeout: 300_000 },
    async () => {
      const routes = new Map(destinations().map((d) => [d.id, d.route]));
      await withReports([account.file], async ({ app, page, tracker, ids }) => {
        await openAs(page, app.url, ids[0], "en", untilReady);

        const readings = Object.fromEntries(figures.map((f) => [f, []]));
        for (const reading of pages) {
          assert.ok(routes.has(reading.id), `${reading.id} is a destination`);
          await page.goto(new URL(`/#${routes.get(reading.id)}`, app.url).href);
          await page.waitForTimeout(150);
          await settle(page, tracker, reading.id);
          const p = await readPage(page);
          if (reading.when)
            assert.ok(
              reading.when(p),
              `${reading.id}: the page reads as expected`,
            );
          for (const f of figures) {
            if (!reading[f]) continue;
            const text =
              typeof reading[f] === "function"
                ? reading[f](p)
                : p.label(reading[f]);
            assert.ok(text !== undefined, `${reading.id}: ${f} is shown`);
            let figure = normalise(text, kinds[f], account.currency);
            // A drawdown may be written as the fall it is ("-68.69%").
            if (f === "maxDrawdown" && figure)
              figure = { ...figure, value: Math.abs(figure.value) };
            readings[f].push({ page: reading.id, text, figure });
          }
        }
        const found = [];
        for (const f of figures) {
          assert.ok(readings[f].length >= 3, `${f} is read on several pages`);
          for (const d of disagreements(readings[f])) found.push(`${f}: ${d}`);
        }
        assert.deepEqual(found, [], found.join("\n"));
      });
    },
  );

// In a project of two dollar accounts, the portfolio search's single-account baseline of each
// member is that account's own net profit, maximum drawdown and Sharpe, as its dashboard shows
// them with the account alone in scope.
test(
  "the portfolio search's single-account baselines are each member's own figures",
  { skip: notBuilt, timeout: 300_000 },
  async () => {
    const members = [
      realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm"),
      realFixture("mt4_html", "oanda-usd-balance-adjustment-financing.htm"),
    ];
    const routes = new Map(destinations().map((d) => [d.id, d.route]));
    await withReports(members, async ({ app, page, tracker, ids }) => {
      const own = {};
      for (const id of ids) {
        await openAs(page, app.url, id, "en", untilReady);
        await settle(page, tracker, `dashboard ${id}`);
        const p = await readPage(page);
        own[id] = {
          net: p.label("Net profit"),
          maxDrawdown: p.label("Max drawdown"),
          sharpe: p.label("Standardized daily Sharpe"),
        };
      }
      const project = await ipcCall(page, "kovra_create_project", {
        payload: {
          name: "Two dollar accounts",
          account_ids: ids,
          date_from: null,
          date_to: null,
          base_currency: "USD",
          filter: {},
          notes_md: "",
        },
      });
      assert.equal(project.status, 200, JSON.stringify(project.body));
      await chooseProject(page, project.body);
      await page.goto(
        new URL(`/#${routes.get("portfolio-master")}`, app.url).href,
      );
      await page.reload();
      await untilReady(page);
      await settle(page, tracker, "portfolio master");
      if (await page.locator('[data-testid="pm-search"]').count())
        await page.click('[data-testid="pm-search"]');
      await page.waitForSelector('[data-testid="pm-single"]', {
        timeout: 120_000,
      });
      await settle(page, tracker, "portfolio master search");
      const found = [];
      for (const id of ids) {
        const cells = await page.$$eval(
          `[data-testid="pm-single"] tr[data-account="${id}"] td`,
          (tds) => tds.map((td) => td.innerText.trim()),
        );
        assert.equal(cells.length, 5, `${id}: a baseline row`);
        const row = { net: cells[1], maxDrawdown: cells[2], sharpe: cells[3] };
        for (const f of Object.keys(row))
          for (const d of disagreements([
            {
              page: "dashboard",
              text: own[id][f],
              figure: normalise(own[id][f], kinds[f], "$"),
            },
            {
              page: "portfolio-master",
              text: row[f],
              figure: normalise(row[f], kinds[f], "$"),
            },
          ]))
            found.push(`${id} ${f}: ${d}`);
      }
      assert.deepEqual(found, [], found.join("\n"));
    });
  },
);

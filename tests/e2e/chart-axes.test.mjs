// The value axes of the equity-control, lifecycle, public-profile and lot-size charts in headless
// chromium against the real `kovra --headless`, in the light and the dark theme: each axis has
// tick labels in its unit, and the labels' colour stands apart from the page's background.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  ipcOk,
  notBuilt,
  openRoute,
  realFixture,
  screenshot,
  untilReady,
} from "./support/kovra.mjs";
import { withKovraPage } from "./support/kovra-page.mjs";

const report = realFixture("mt4_html", "fyntura-open-trades-withdrawals.htm");

// Relative luminance of a CSS rgb()/rgba() colour.
function luminance(css) {
  const [r, g, b] = css
    .match(/[\d.]+/g)
    .slice(0, 3)
    .map(Number)
    .map((c) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
const contrast = (a, b) => {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
};

const charts = [
  // route, the axis or drawing, what its ticks must read like
  ["/analysis/risk/equity-control", '[data-testid="equity-curves-axis"] [data-tick]', /\$[\d,]+/],
  [
    "/analysis/strategy/meta-suite#lifecycle",
    '[data-testid="lifecycle-winrate-axis"] [data-tick]',
    /^\d+(\.\d+)?%$/,
  ],
  ["/public-profile", '[data-testid="pp-drawdown-axis"] [data-tick]', /^-?\d+(\.\d+)?%$/],
  ["/analysis/daily/execution#lot", '[data-testid="daily-scatter"] [data-tick-y]', /\$[\d,]+/],
];

test(
  "chart value axes read in their units in both themes",
  { skip: notBuilt, timeout: 600_000 },
  async () => {
    await withKovraPage(async ({ app, page }) => {
      await page.goto(app.url);
      await untilReady(page);
      const imported = await ipcOk(page, app.url, "kovra_import_file", { filePath: report });
      for (const theme of ["light", "dark"]) {
        await page.evaluate(
          ([id, th]) => {
            localStorage.setItem("kovra-active-account-id", id);
            localStorage.setItem("kovra-theme", th);
            localStorage.setItem("kovra.lang", "en");
          },
          [imported.account_id, theme],
        );
        for (const [route, ticks, unit] of charts) {
          await openRoute(page, app.url, route);
          if (route.endsWith("equity-control")) await page.click('[data-testid="equity-simulate"]');
          await page.waitForSelector(ticks, { timeout: 60_000 });
          const labels = await page.$$eval(ticks, (els) =>
            els.map((e) => ({
              text: e.textContent,
              // SVG text paints with its fill; the axis' HTML labels with their colour.
              color: e instanceof SVGElement ? getComputedStyle(e).fill : getComputedStyle(e).color,
            })),
          );
          assert.ok(labels.length >= 2, `${route}: ${labels.length} ticks`);
          for (const l of labels) assert.match(l.text, unit, `${route} ${theme}`);
          assert.ok(!labels.some((l) => /\.\d{3,}/.test(l.text) && !l.text.includes("%")), route);
          const background = await page.evaluate(() => {
            const body = getComputedStyle(document.body).backgroundColor;
            return body === "rgba(0, 0, 0, 0)" ? "rgb(255, 255, 255)" : body;
          });
          const ratio = contrast(labels[0].color, background);
          assert.ok(
            ratio >= 2.5,
            `${route} ${theme}: tick colour ${labels[0].color} on ${background}`,
          );
          await page.locator(ticks).first().scrollIntoViewIfNeeded();
          await screenshot(page, `chart-axes-${route.replace(/[^a-z]+/g, "-")}-${theme}`, {
            fullPage: true,
          });
        }
      }
    });
  },
);

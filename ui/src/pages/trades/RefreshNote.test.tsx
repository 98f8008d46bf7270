// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import { mount } from "../../lib/render-hook.testing";
import { RefreshNote } from "./TradeListPage";

// The note above the trade table holds its line whether or not the rows are being refreshed, so
// the table does not move when a refresh starts or ends; only whether it is seen changes.
describe("the trade list's refreshing note", () => {
  it("keeps its place through a refresh and is seen only during it", async () => {
    const view = await mount(<RefreshNote refreshing={false} />);
    const note = () =>
      view.container.querySelector<HTMLElement>('[data-testid="trade-refreshing"]');
    const states: Array<[boolean, boolean]> = [
      [false, false],
      [true, true],
      [false, false],
    ];
    const first = note();
    for (const [refreshing, seen] of states) {
      await view.rerender(<RefreshNote refreshing={refreshing} />);
      expect(note()).toBe(first);
      expect(note()!.textContent).toBe(t("trades.refreshing_detail"));
      expect(note()!.classList.contains("invisible")).toBe(!seen);
      expect(note()!.getAttribute("aria-hidden")).toBe(String(!seen));
    }
    await view.unmount();
  });
});

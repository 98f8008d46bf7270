// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { flush, mount } from "../../lib/render-hook.testing";
import { useAppStore } from "../../stores/appStore";
import { useAccountsStore } from "../../stores/accountsStore";
import type { AccountRow } from "../../stores/types";
import { t } from "../../i18n";

const api = vi.hoisted(() => ({ calculatorPosition: vi.fn() }));
vi.mock("../../api/commandApi", () => ({ commandApi: api }));

const { PositionCalculatorPage } = await import("./PositionCalculatorPage");

const answer = (verdict: string) => ({
  verdict,
  warnings: ["Risk above 2% of the balance on one trade"],
  calculations: { recommended_lots: 0.2, max_loss_usd: 100, stop_distance_pips: 50 },
  today_context: { already_traded: 0, already_pnl: 0, remaining_budget_usd: 300 },
  history_context: { available: false, n_trades: 0 },
});

function deferred<T>() {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

function type(input: HTMLInputElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  setter.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}

const q = (root: HTMLElement, id: string) =>
  root.querySelector<HTMLElement>(`[data-testid="${id}"]`);

beforeEach(() => {
  vi.clearAllMocks();
  useAppStore.setState({ activeProject: null, activeAccountId: "a1" });
});

describe("the position calculator page", () => {
  it("refuses a cleared entry without a call and keeps the prompt", async () => {
    const { container, unmount } = await mount(<PositionCalculatorPage />);
    await act(async () => type(q(container, "calc-entry") as HTMLInputElement, ""));
    await act(async () => q(container, "calc-run")!.click());
    expect(api.calculatorPosition).not.toHaveBeenCalled();
    expect(q(container, "calc-problem")?.textContent).toBeTruthy();
    expect(q(container, "calc-result")).toBeNull();
    await unmount();
  });

  it("shows the answer with its verdict tone and the scope it asked about", async () => {
    api.calculatorPosition.mockResolvedValue(answer("warn"));
    const { container, unmount } = await mount(<PositionCalculatorPage />);
    await act(async () => q(container, "calc-run")!.click());
    await flush();
    expect(api.calculatorPosition).toHaveBeenCalledWith(
      expect.objectContaining({ symbol: "EURUSD", side: "buy", entry: 1.085, accountId: "a1" }),
    );
    expect(q(container, "calc-verdict")?.dataset.tone).toBe("warn");
    expect(q(container, "calc-warnings")?.textContent).not.toContain("Risk above 2%");
    await unmount();
  });

  it("clears the last answer when a later form is refused", async () => {
    api.calculatorPosition.mockResolvedValue(answer("ok"));
    const { container, unmount } = await mount(<PositionCalculatorPage />);
    await act(async () => q(container, "calc-run")!.click());
    await flush();
    expect(q(container, "calc-kpis")).not.toBeNull();
    await act(async () => type(q(container, "calc-stop") as HTMLInputElement, "0"));
    await act(async () => q(container, "calc-run")!.click());
    expect(q(container, "calc-problem")?.textContent).toBe(t("position_calculator.err_prices"));
    expect(q(container, "calc-result")).toBeNull();
    expect(api.calculatorPosition).toHaveBeenCalledTimes(1);
    await unmount();
  });

  it("refuses an absurd balance before any call", async () => {
    const { container, unmount } = await mount(<PositionCalculatorPage />);
    await act(async () => type(q(container, "calc-balance") as HTMLInputElement, "1e12"));
    await act(async () => q(container, "calc-run")!.click());
    expect(api.calculatorPosition).not.toHaveBeenCalled();
    expect(q(container, "calc-problem")?.textContent).toBe(
      t("position_calculator.err_balance_max"),
    );
    await unmount();
  });

  it("shows an invalid verdict without lots or budget", async () => {
    api.calculatorPosition.mockResolvedValue(answer("invalid"));
    const { container, unmount } = await mount(<PositionCalculatorPage />);
    await act(async () => q(container, "calc-run")!.click());
    await flush();
    expect(q(container, "calc-verdict")?.textContent).toContain(
      t("position_calculator.verdict_invalid"),
    );
    expect(q(container, "calc-kpis")).toBeNull();
    expect(q(container, "calc-today")).toBeNull();
    await unmount();
  });

  it.each([
    ["USD", "$"],
    ["JPY", "¥"],
  ])("names the %s account's currency on the balance field", async (currency, sign) => {
    useAccountsStore.setState({
      accounts: [{ id: "a1", name: "A", currency } as unknown as AccountRow],
    });
    const { container, unmount } = await mount(<PositionCalculatorPage />);
    expect(container.textContent).toContain(
      t("position_calculator.field_balance", { currency: sign }),
    );
    if (sign !== "$") expect(q(container, "calc-form")?.textContent).not.toContain("$");
    await unmount();
  });

  it("drops an answer that arrives after the scope changed", async () => {
    const late = deferred<unknown>();
    api.calculatorPosition.mockReturnValue(late.promise);
    const { container, unmount } = await mount(<PositionCalculatorPage />);
    await act(async () => q(container, "calc-run")!.click());
    await act(async () => useAppStore.setState({ activeAccountId: "a2" }));
    await act(async () => late.resolve(answer("ok")));
    await flush();
    expect(q(container, "calc-result")).toBeNull();
    expect((q(container, "calc-run") as HTMLButtonElement).disabled).toBe(false);
    await unmount();
  });

  it("shows a failed call as the error, and the next success replaces it", async () => {
    api.calculatorPosition.mockRejectedValueOnce({ code: "RPC.TIMEOUT", message: "late" });
    api.calculatorPosition.mockResolvedValueOnce(answer("invalid"));
    const { container, unmount } = await mount(<PositionCalculatorPage />);
    await act(async () => q(container, "calc-run")!.click());
    await flush();
    expect(q(container, "calc-result")).toBeNull();
    expect(container.textContent).toContain(t("insights_kit.load_failed"));
    await act(async () => q(container, "calc-run")!.click());
    await flush();
    expect(q(container, "calc-verdict")?.dataset.tone).toBe("bad");
    await unmount();
  });
});

import { describe, expect, it } from "vitest";
import { t } from "../i18n";
import { figureReason } from "./equityFloor";

describe("reasons of left-out figures", () => {
  it.each([
    [{ max_dd_pct: null, max_dd_pct_reason: "权益曾降到零或以下" }, "max_dd_pct", "known"],
    [{ max_dd_pct: null, max_dd_pct_reason: "另一个原因" }, "max_dd_pct", "另一个原因"],
    [{ max_dd_pct: null, max_dd_pct_reason: "  " }, "max_dd_pct", ""],
    [{ max_dd_pct: null, max_dd_pct_reason: 3 }, "max_dd_pct", ""],
    [{ sharpe_reason: "权益曾降到零或以下" }, "max_dd_pct", ""],
    [null, "max_dd_pct", ""],
    ["x", "max_dd_pct", ""],
  ])("%j under %s", (record, key, want) => {
    const expected = want === "known" ? t("common.equity_at_or_below_zero") : want;
    expect(figureReason(record, key)).toBe(expected);
  });

  it("words the engine's reason in the reader's language", () => {
    expect(t("common.equity_at_or_below_zero")).not.toBe("common.equity_at_or_below_zero");
  });
});

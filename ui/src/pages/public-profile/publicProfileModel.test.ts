import i18next from "i18next";
import { describe, expect, it } from "vitest";
import { t as translate } from "../../i18n";
import {
  checkTone,
  deepestDrawdown,
  drawdownPolygon,
  monthCells,
  shareExpiryText,
  shareRequest,
  sharesOf,
  summaryKpis,
  tradeRows,
  type Share,
} from "./publicProfileModel";

const t = (key: string) => key;

describe("public profile", () => {
  it.each([
    [10000, "bad"],
    [10000.01, "good"],
    [9000, "bad"],
  ])("a current balance of %j against 10000 is %s", (current, tone) => {
    const k = summaryKpis({ summary: { initial_balance: 10000, current_balance: current } }, t);
    expect(k.find((x) => x.id === "current")!.tone).toBe(tone);
  });

  it("draws non-numbers as 0 and hints the deepest finite drawdown", () => {
    const curve = [0, -5, null, -12.34];
    expect(deepestDrawdown(curve)).toBe("-12.3");
    expect(drawdownPolygon(curve)).toBe("0,0 0,0 266.67,56.73 533.33,0 800,140 800,0");
    expect(drawdownPolygon([null])).toBeNull();
    expect(deepestDrawdown([])).toBe("0.0");
  });

  it("scales small monthly returns by 0.1, so no cell is strong", () => {
    const cells = monthCells(
      {
        monthly_returns: [
          { month: "2024-01", return_pct: 0.05, pnl_usd: 5 },
          { month: "2024-02", return_pct: -0.04, pnl_usd: -4 },
        ],
      },
      "en",
    );
    expect(cells.map((c) => [c.text, c.background, c.color])).toEqual([
      ["+0.1%", "rgba(34, 197, 94, 0.5)", undefined],
      ["0.0%", "rgba(239, 68, 68, 0.4)", undefined],
    ]);
    expect(cells[0].title).toBe("2024-01: 0.05% (5)");
  });

  it("shows a figure the engine left out as — with its reason", () => {
    const reason = "权益曾降到零或以下";
    const shown = translate("common.equity_at_or_below_zero");
    const k = summaryKpis(
      {
        summary: {
          initial_balance: 1000,
          current_balance: 450,
          total_return_pct: null,
          total_return_pct_reason: reason,
          cagr_pct: null,
          cagr_pct_reason: reason,
        },
        kpi_card: { max_dd_pct: null, max_dd_pct_reason: reason, sharpe: 0.5 },
      },
      t,
    );
    const byId = Object.fromEntries(k.map((x) => [x.id, x]));
    for (const id of ["total_return", "cagr", "max_dd"]) {
      expect([byId[id].value, byId[id].hint, byId[id].tone]).toEqual(["—", shown, "neutral"]);
    }
    expect(byId.sharpe.hint).toBeUndefined();

    const cells = monthCells(
      {
        monthly_returns: [
          { month: "2024-01", return_pct: -120, pnl_usd: -1200 },
          { month: "2024-02", return_pct: null, return_pct_reason: reason, pnl_usd: 500 },
        ],
      },
      "en",
    );
    expect(cells[1]).toEqual({
      month: "2024-02",
      text: "—",
      title: `2024-02: — (500) ${shown}`,
      background: "rgba(148, 163, 184, 0.15)",
    });
    expect(cells[0].text).toBe("-120.0%");
  });

  it("whitens the text of a strong month", () => {
    const [c] = monthCells({ monthly_returns: [{ month: "m", return_pct: 16.2, pnl_usd: 1 }] });
    expect([c.background, c.color]).toEqual(["rgba(34, 197, 94, 0.9)", "#fff"]);
  });

  it("marks a share tampered when its check fails", () => {
    const s = sharesOf({
      shares: [
        { id: "1", title: "", created_at: "d", verified: true, tampered: false },
        { id: "2", title: "x", created_at: "d", verified: false, tampered: true },
        { id: "3", title: "y", created_at: "d" },
      ],
    });
    expect(s.map((x) => x.check)).toEqual(["verified", "tampered", "unchecked"]);
  });

  it("marks a genuine share past its expiry expired, never verified; tampered stays tampered", () => {
    const row = (over: Record<string, unknown>) => ({
      id: "1",
      title: "",
      created_at: "d",
      verified: true,
      tampered: false,
      expires_at: "2001-01-01",
      ...over,
    });
    const cases: [Record<string, unknown>, Share["check"], string | null][] = [
      [{ expired: true }, "expired", "2001-01-01"],
      [{ expired: true, verified: null }, "expired", "2001-01-01"],
      [{ expired: true, verified: false, tampered: true }, "tampered", "2001-01-01"],
      [{ expired: false, expires_at: "2099-01-01" }, "verified", "2099-01-01"],
      [{ expired: false, expires_at: null }, "verified", null],
    ];
    const shares = sharesOf({ shares: cases.map(([over]) => row(over)) });
    expect(shares.map((x) => [x.check, x.expiresAt])).toEqual(cases.map(([, c, e]) => [c, e]));
    expect(checkTone("expired")).toBe("warn");
  });

  it.each([
    ["zh", "已过期"],
    ["en", "Expired"],
  ])("labels an expired share in %s", async (lang, label) => {
    await i18next.changeLanguage(lang);
    expect(translate("insights_plus.public.share_expired")).toBe(label);
    await i18next.changeLanguage("zh");
  });

  it("shows a day-only expiry as it stands", () => {
    expect(shareExpiryText("2001-01-01", "en")).toBe("2001-01-01");
  });

  it("sends the profile's own signature and payload, never a path or an expiry", () => {
    const req = shareRequest("T", { verification: { signature: "sig" }, qr_payload: "qr" }, true, {
      accountId: "a",
    });
    expect(req).toEqual({
      title: "T",
      signature: "sig",
      qrPayload: "qr",
      showTradeDetails: true,
      accountId: "a",
    });
  });

  it("colours a trade's P&L by its sign, an absent or zero one not at all", () => {
    const rows = tradeRows({
      trade_details: [
        { side: "buy", pnl: null, lots: 0.1 },
        { side: "sell", pnl: -2 },
        { side: "buy", pnl: 3 },
        { side: "buy", pnl: 0 },
      ],
    });
    expect(rows.map((r) => [r.sideTone, r.pnl, r.pnlClass, r.lots])).toEqual([
      ["good", "—", "", "0.10"],
      ["bad", "-$2.00", "text-danger", "—"],
      ["good", "+$3.00", "text-success", "—"],
      ["good", "$0.00", "", "—"],
    ]);
  });
});

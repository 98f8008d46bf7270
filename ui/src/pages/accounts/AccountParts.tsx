// Small parts of the accounts page: a row-menu item and an account's key figures.
import type { ReactNode } from "react";
import { formatCurrency, formatFixed, signClass } from "../../lib/format";
import { PATH_DRAWDOWN_BASIS, drawdownBasisText } from "../../features/metric-views";
import { t } from "../../i18n";
import type { Figure } from "./useAccountData";

export function MenuItem(props: {
  icon?: ReactNode;
  label: string;
  danger?: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      className={`flex w-full items-center gap-1 rounded px-2 py-1.5 text-left hover:bg-bg-hover ${props.danger ? "text-danger" : ""}`}
      onClick={props.onClick}
    >
      {props.icon}
      {props.label}
    </button>
  );
}

export function Figures({ fig, currency }: { fig: Figure | undefined; currency: string }) {
  const d = fig?.data;
  if (!d) {
    if (fig?.error)
      return (
        <div className="text-[11px] text-text-muted">
          {t("accounts.kpi_unavailable", { err: fig.error })}
        </div>
      );
    return <div className="text-[11px] text-text-muted">{t("accounts.kpi_loading")}</div>;
  }
  const n = Number(d.trade_count);
  const none = !(n > 0);
  const item = (label: string, value: string, cls = "", basis?: string) => (
    <div title={basis} data-basis={basis}>
      <div className="text-[10px] text-text-muted">{label}</div>
      <div className={`font-mono text-xs ${cls}`}>{value}</div>
    </div>
  );
  const net = Number(d.net_profit);
  const pf = Number(d.profit_factor);
  return (
    <div className="grid grid-cols-5 gap-2" data-testid="account-figures">
      {item(
        t("accounts.kpi_trades"),
        none ? t("accounts.kpi_no_trades") : t("accounts.kpi_trades_n", { count: n }),
      )}
      {item(t("accounts.kpi_net"), none ? "—" : formatCurrency(net, currency), signClass(net))}
      {item(
        t("accounts.kpi_winrate"),
        none || !Number.isFinite(Number(d.win_rate))
          ? "—"
          : `${formatFixed(Number(d.win_rate), 1)}%`,
      )}
      {item(t("accounts.kpi_pf"), none || !(pf > 0) ? "—" : formatFixed(pf, 2))}
      {item(
        t("accounts.kpi_dd"),
        none || !Number.isFinite(Number(d.max_drawdown_pct))
          ? "—"
          : `${formatFixed(Number(d.max_drawdown_pct), 1)}%`,
        "",
        drawdownBasisText(PATH_DRAWDOWN_BASIS, t),
      )}
    </div>
  );
}

// The dialog of one day: its economic events, three figures and the trades closed that day.
import type { CalendarEvent } from "../../api/decode/workspace";
import type { Rec } from "../../api/decode/shape";
import { Modal } from "../../components/analysis";
import { t } from "../../i18n";
import { TableHead } from "../TableHead";
import { sideText } from "../trades/tradeListModel";
import { formatCurrency, formatFixed, formatNumber, isFiniteNumber } from "../../lib/format";
import { dayFigures } from "./calendarModel";
import { ImpactBadge } from "./ImpactBadge";
import { Tile } from "./Tile";

export interface DayDetail {
  date: string;
  trades: Rec[];
  summary: Rec | null;
  events: CalendarEvent[];
}

const tone = (v: number) => (v >= 0 ? "text-success" : "text-danger");

export function DayDialog({ detail, onClose }: { detail: DayDetail | null; onClose: () => void }) {
  if (!detail) return null;
  const f = dayFigures(detail.trades, detail.summary);
  return (
    <Modal
      open
      onOpenChange={(open) => !open && onClose()}
      title={t("calendar.day_detail_title", { date: detail.date })}
      size="lg"
    >
      <div className="space-y-3 text-sm" data-testid="calendar-day-dialog">
        {detail.events.length > 0 && (
          <div className="rounded-lg border border-amber-500/30 bg-amber-500/5 p-3">
            <div className="mb-1 text-xs font-semibold">{t("calendar.day_events")}</div>
            <ul className="space-y-1 text-xs">
              {detail.events.map((e) => (
                <li key={e.id} className="flex flex-wrap items-center gap-2">
                  <ImpactBadge impact={e.impact} />
                  <span>{e.event}</span>
                  {e.currency && <span className="text-text-muted">{e.currency}</span>}
                  {e.notes && <span className="text-text-muted">{e.notes}</span>}
                </li>
              ))}
            </ul>
          </div>
        )}
        <div className="grid grid-cols-3 gap-2">
          <Tile label={t("calendar.d_trade_count")} value={formatNumber(f.tradeCount, 0)} />
          <Tile
            label={t("calendar.d_net")}
            value={formatCurrency(f.netProfit)}
            className={tone(f.netProfit)}
          />
          <Tile label={t("calendar.d_winrate")} value={`${formatFixed(f.winRate, 1)}%`} />
        </div>
        {detail.trades.length === 0 ? (
          <p className="py-4 text-center text-xs text-text-muted">{t("calendar.no_day_trades")}</p>
        ) : (
          <table className="w-full text-xs">
            <TableHead
              columns={[
                [t("calendar.th_symbol")],
                [t("calendar.th_side")],
                [t("calendar.th_lots"), "right"],
                [t("calendar.th_pnl"), "right"],
              ]}
            />
            <tbody>
              {detail.trades.map((tr, i) => {
                const pnl = isFiniteNumber(tr.profit_net) ? tr.profit_net : 0;
                return (
                  <tr key={String(tr.id ?? i)} className="border-t border-border-subtle">
                    <td className="py-1">{String(tr.symbol ?? "")}</td>
                    <td className="py-1">{sideText(tr.side, t)}</td>
                    <td className="py-1 text-right font-mono">
                      {isFiniteNumber(tr.lots) ? tr.lots.toFixed(2) : "—"}
                    </td>
                    <td className={`py-1 text-right font-mono ${tone(pnl)}`}>
                      {formatCurrency(pnl)}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        )}
      </div>
    </Modal>
  );
}

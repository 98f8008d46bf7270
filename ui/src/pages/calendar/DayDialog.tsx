// The dialog of one day: its economic events, three figures and the trades closed that day.
import type { CalendarEvent } from "../../api/decode/workspace";
import type { Rec } from "../../api/decode/shape";
import {
  DataTable,
  figureColumn,
  Modal,
  textColumn,
  type DataColumn,
} from "../../components/analysis";
import { t } from "../../i18n";
import { sideText } from "../trades/tradeListModel";
import {
  formatCurrency,
  formatFixed,
  formatNumber,
  isFiniteNumber,
  signClass,
} from "../../lib/format";
import { dayFigures } from "./calendarModel";
import { ImpactBadge } from "./ImpactBadge";
import { Tile } from "./Tile";

const dayColumns = (): DataColumn<Rec>[] => [
  textColumn("symbol", t("calendar.th_symbol"), (tr) => tr.symbol),
  textColumn("side", t("calendar.th_side"), (tr) => sideText(tr.side, t)),
  figureColumn(
    "lots",
    t("calendar.th_lots"),
    (tr) => tr.lots,
    (v) => formatFixed(v, 2),
  ),
  figureColumn(
    "pnl",
    t("calendar.th_pnl"),
    (tr) => tr.profit_net,
    (v) => formatCurrency(v),
    {
      cellClassName: (tr) => (isFiniteNumber(tr.profit_net) ? tone(tr.profit_net) : ""),
    },
  ),
];

export interface DayDetail {
  date: string;
  trades: Rec[];
  summary: Rec | null;
  events: CalendarEvent[];
}

const tone = (v: number) => signClass(v);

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
          <DataTable
            rows={detail.trades}
            rowKey={(tr, i) => String(tr.id ?? i)}
            columns={dayColumns()}
          />
        )}
      </div>
    </Modal>
  );
}

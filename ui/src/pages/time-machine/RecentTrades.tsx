// The five latest trades up to the replay's position, with their own rows once those are read.
import { TrendingDown, TrendingUp } from "lucide-react";
import { t } from "../../i18n";
import { formatFixed, isFiniteNumber } from "../../lib/format";
import { signedMoney, type ReplayTrade } from "./replayModel";

const tone = (good: boolean) => (good ? "text-success" : "text-danger");

export function RecentTrades({ recent }: { recent: ReplayTrade[] }) {
  return (
    <section className="kv-card p-4" data-testid="tm-recent">
      <h2 className="mb-3 text-sm font-semibold">{t("time_machine.recent5")}</h2>
      {recent.length === 0 ? (
        <p className="text-xs text-text-muted">{t("time_machine.no_trade")}</p>
      ) : (
        <ul className="space-y-1.5">
          {recent.map((r) => {
            const p = isFiniteNumber(r.profit_net) ? r.profit_net : null;
            const lots = isFiniteNumber(r.lots) ? formatFixed(r.lots, 2) : "";
            // Keyed by place in the history: a read row brings the trade's own id, which may equal
            // the place of a neighbour still without its row.
            return (
              <li key={String(r.index ?? r.id)} className="flex items-center gap-2 text-sm">
                {r.side === "buy" ? (
                  <TrendingUp className="h-4 w-4 text-success" aria-hidden="true" />
                ) : (
                  <TrendingDown className="h-4 w-4 text-danger" aria-hidden="true" />
                )}
                <span className="font-medium">{String(r.symbol ?? "")}</span>
                <span className="font-mono text-xs text-text-muted">{lots}</span>
                <span className={`ml-auto font-mono ${p === null ? "" : tone(p >= 0)}`}>
                  {p === null ? "—" : signedMoney(p)}
                </span>
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}

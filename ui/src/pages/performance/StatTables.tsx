// The strategy panel's statistics tables, and the tables of results by session and weekday.
import { formatCurrency, formatPercent } from "../../lib/format";
import { t } from "../../i18n";
import { sessionLabel, weekdayLabel } from "../../i18n/engineLabels";
import { ratio, signTone, toneClass } from "./performanceFigures";
import type { StatRow } from "./performanceModel";

type Rec = Record<string, unknown>;

export function StatTable({ title, rows }: { title: string; rows: StatRow[] }) {
  return (
    <div className="rounded-lg border border-border-subtle p-3">
      <div className="mb-2 text-xs font-semibold text-text-secondary">{title}</div>
      <table className="w-full text-xs">
        <tbody>
          {rows.map(([label, value, tone]) => (
            <tr key={label}>
              <td className="py-0.5 text-text-muted">{label}</td>
              <td className={`py-0.5 text-right font-mono ${toneClass(tone ?? "neutral")}`}>
                {value}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function GroupTable({
  title,
  rows,
  label,
}: {
  title: string;
  rows: Rec[];
  label: (key: unknown, fallback: unknown) => string;
}) {
  return (
    <div className="overflow-x-auto">
      <div className="mb-1 text-xs font-semibold text-text-secondary">{title}</div>
      <table className="w-full text-xs">
        <thead className="text-text-muted">
          <tr>
            <th className="py-1 text-left font-normal">{t("performance.tbl_category")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_count")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_winrate")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_pf")}</th>
            <th className="py-1 text-right font-normal">{t("performance.tbl_net")}</th>
          </tr>
        </thead>
        <tbody>
          {rows.slice(0, 8).map((r, i) => (
            <tr key={String(r.key ?? i)} className="border-t border-border-subtle">
              <td className="py-1">{label(r.key, r.label)}</td>
              <td className="py-1 text-right font-mono">{String(r.count ?? "")}</td>
              <td className="py-1 text-right font-mono">{formatPercent(r.win_rate, 1)}</td>
              <td className="py-1 text-right font-mono">{ratio(r.profit_factor)}</td>
              <td className={`py-1 text-right font-mono ${toneClass(signTone(r.net_profit))}`}>
                {formatCurrency(r.net_profit)}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function Panel({
  titleKey,
  titleParams,
  subKey,
  children,
}: {
  titleKey: string;
  titleParams?: Record<string, unknown>;
  subKey: string;
  children: React.ReactNode;
}) {
  return (
    <section className="rounded-xl border border-border-subtle bg-bg-surface p-4">
      <div className="mb-3 flex items-baseline gap-2">
        <h3 className="text-[13px] font-semibold">{t(titleKey, titleParams)}</h3>
        <span className="text-xs text-text-muted">{t(subKey)}</span>
      </div>
      {children}
    </section>
  );
}

export function GroupsPanel({ sessions }: { sessions: Rec | null }) {
  return (
    <Panel titleKey="performance.panel_groups" subKey="performance.panel_groups_sub">
      {sessions ? (
        <div className="grid gap-4 lg:grid-cols-2">
          <GroupTable
            title={t("performance.by_session")}
            rows={(sessions.by_session as Rec[]) ?? []}
            label={sessionLabel}
          />
          <GroupTable
            title={t("performance.by_weekday")}
            rows={(sessions.by_weekday as Rec[]) ?? []}
            label={weekdayLabel}
          />
        </div>
      ) : (
        <p className="text-xs text-text-muted">{t("performance.no_session_data")}</p>
      )}
    </Panel>
  );
}

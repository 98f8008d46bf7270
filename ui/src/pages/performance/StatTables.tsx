// The strategy panel's statistics tables, and the tables of results by session and weekday.
import { DataTable, figureColumn, textColumn, type DataColumn } from "../../components/analysis";
import { formatCurrency, formatNumber, formatPercent } from "../../lib/format";
import { t } from "../../i18n";
import { sessionLabel, weekdayLabel } from "../../i18n/engineLabels";
import { ratio, signTone, toneClass } from "./performanceFigures";
import { groupFigures, type GroupFigures, type StatRow } from "./performanceModel";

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
  const columns: DataColumn<GroupFigures & { name: string }>[] = [
    textColumn("category", t("performance.tbl_category"), (g) => g.name),
    figureColumn(
      "count",
      t("performance.tbl_count"),
      (g) => g.count,
      (v) => formatNumber(v, 0),
    ),
    figureColumn(
      "win_rate",
      t("performance.tbl_winrate"),
      (g) => g.winRate,
      (v) => formatPercent(v, 1),
    ),
    figureColumn("pf", t("performance.tbl_pf"), (g) => g.profitFactor, ratio),
    figureColumn(
      "net",
      t("performance.tbl_net"),
      (g) => g.netProfit,
      (v) => formatCurrency(v),
      {
        cellClassName: (g) => toneClass(signTone(g.netProfit)),
      },
    ),
  ];
  return (
    <div className="overflow-x-auto">
      <div className="mb-1 text-xs font-semibold text-text-secondary">{title}</div>
      <DataTable
        columns={columns}
        rows={rows
          .slice(0, 8)
          .map((r, i) => ({ ...groupFigures(r, i), name: label(r.key, r.label) }))}
        rowKey={(g) => g.key}
      />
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

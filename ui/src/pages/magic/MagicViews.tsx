// The views of the per-EA page: the group list, the equity comparison, the two net matrices and
// the daily-return correlation. Each draws what the engine answered; the page holds the state.
import {
  Button,
  DataTable,
  EmptyState,
  figureColumn,
  LoadingState,
  textColumn,
  type DataColumn,
} from "../../components/analysis";
import { MultiLineChart } from "../../components/charts";
import { t } from "../../i18n";
import { sessionLabel } from "../../i18n/engineLabels";
import {
  compareKpis,
  compareSeries,
  correlationShade,
  correlationView,
  expectancyText,
  magicColor,
  magicLabel,
  mainSymbols,
  matrixCellText,
  matrixShade,
  matrixView,
  moneyText,
  netTone,
  pfText,
  rhoText,
  winRateText,
  type AliasMap,
  type GroupRow,
} from "./magicModel";

function Dot({ color }: { color: string }) {
  return (
    <span
      className="inline-block h-2.5 w-2.5 shrink-0 rounded-full"
      style={{ backgroundColor: color }}
      aria-hidden="true"
    />
  );
}

export function MagicName({ magic, aliases }: { magic: number; aliases: AliasMap }) {
  return (
    <span className="inline-flex items-center gap-1.5">
      <Dot color={magicColor(magic, aliases)} />
      <span>{magicLabel(magic, aliases)}</span>
    </span>
  );
}

// The figure columns shared by the list and the comparison table.
const figureColumns = (): DataColumn<GroupRow>[] => [
  figureColumn("trades", t("magic.th_trades"), (g) => g.trade_count),
  figureColumn("net", t("magic.th_net"), (g) => g.net_profit, moneyText, {
    cellClassName: (g) => netTone(g.net_profit),
  }),
  figureColumn("winrate", t("magic.th_winrate"), (g) => g.win_rate, winRateText),
  figureColumn("pf", t("magic.th_pf"), (g) => g.profit_factor, pfText),
  figureColumn("expectancy", t("magic.th_expectancy"), (g) => g.expectancy, expectancyText),
];

export function ListView({
  groups,
  aliases,
  selection,
  onToggle,
  canEdit,
  onEdit,
  onCompare,
}: {
  groups: readonly GroupRow[];
  aliases: AliasMap;
  selection: readonly number[];
  onToggle: (magic: number) => void;
  canEdit: boolean;
  onEdit: (magic: number) => void;
  onCompare: () => void;
}) {
  const columns: DataColumn<GroupRow>[] = [
    textColumn("select", t("magic.th_select"), () => null, {
      render: (g) => (
        <input
          type="checkbox"
          aria-label={String(g.magic)}
          checked={selection.includes(g.magic)}
          onChange={() => onToggle(g.magic)}
          data-testid={`magic-select-${g.magic}`}
        />
      ),
    }),
    textColumn("magic", t("magic.th_magic"), (g) => g.magic, {
      render: (g) => (
        <span className="inline-flex items-center gap-1.5 font-mono">
          <Dot color={magicColor(g.magic, aliases)} />
          {g.magic}
        </span>
      ),
    }),
    textColumn("alias", t("magic.th_alias"), (g) => aliases.get(g.magic)?.alias ?? "", {
      render: (g) => {
        const a = aliases.get(g.magic)?.alias ?? "";
        return a ? <span>{a}</span> : <span className="text-text-muted">{t("magic.unnamed")}</span>;
      },
    }),
    ...figureColumns(),
    textColumn("symbols", t("magic.th_main_symbol"), (g) => mainSymbols(g.symbols), {
      sortable: false,
    }),
    textColumn("edit", "", () => null, {
      render: (g) => (
        <Button
          size="sm"
          variant="ghost"
          disabled={!canEdit}
          onClick={() => onEdit(g.magic)}
          data-testid={`magic-edit-${g.magic}`}
        >
          {t("magic.edit")}
        </Button>
      ),
    }),
  ];
  return (
    <div className="space-y-3">
      <div className="overflow-x-auto">
        <DataTable
          testId="magic-list"
          columns={columns}
          rows={groups}
          rowKey={(g) => g.magic}
          sortable={false}
          cellClassName="py-1.5 px-2"
          headCellClassName="py-1.5 px-2 font-normal"
          rowProps={(g) => ({ "data-magic": String(g.magic) }) as never}
        />
      </div>
      {selection.length >= 2 ? (
        <div
          className="flex items-center justify-between rounded border border-accent/40 bg-accent/5 px-3 py-2 text-sm"
          data-testid="magic-selected-bar"
        >
          <span>{t("magic.selected_bar", { n: selection.length })}</span>
          <Button size="sm" onClick={onCompare} data-testid="magic-gen-compare">
            {t("magic.gen_compare")}
          </Button>
        </div>
      ) : null}
    </div>
  );
}

export function CompareView({
  result,
  loading,
  selected,
  aliases,
}: {
  result: unknown;
  loading: boolean;
  selected: number;
  aliases: AliasMap;
}) {
  if (loading) return <LoadingState text={t("magic.compare_loading")} />;
  const series = compareSeries(result);
  if (series.length === 0) {
    return selected < 2 ? (
      <EmptyState title={t("magic.compare_need_2")} description={t("magic.compare_need_2_desc")} />
    ) : (
      <EmptyState
        title={t("magic.compare_no_data")}
        description={t("magic.compare_no_data_desc")}
      />
    );
  }
  const columns: DataColumn<GroupRow>[] = [
    textColumn("magic", t("magic.th_magic"), (g) => g.magic, {
      render: (g) => <MagicName magic={g.magic} aliases={aliases} />,
    }),
    ...figureColumns(),
  ];
  return (
    <div className="space-y-3" data-testid="magic-compare">
      <div className="kv-card p-3">
        <MultiLineChart
          height={360}
          valueKind="money"
          series={series.map((s) => ({
            label: magicLabel(s.magic, aliases),
            color: magicColor(s.magic, aliases),
            data: s.points,
          }))}
        />
      </div>
      <div className="overflow-x-auto">
        <DataTable
          testId="magic-compare-kpis"
          columns={columns}
          rows={compareKpis(result)}
          rowKey={(g) => g.magic}
          cellClassName="py-1.5 px-2"
          headCellClassName="py-1.5 px-2 font-normal"
          rowProps={(g) => ({ "data-magic": String(g.magic) }) as never}
        />
      </div>
    </div>
  );
}

// A table with a magic number per row: each cell its text on its shade.
function ShadedGrid<C extends string | number>({
  magics,
  columns,
  head,
  cell,
  aliases,
  cellClassName,
}: {
  magics: readonly number[];
  columns: readonly C[];
  head: (column: C) => React.ReactNode;
  cell: (magic: number, column: C) => { text: string; shade: string };
  aliases: AliasMap;
  cellClassName: string;
}) {
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-xs">
        <thead>
          <tr>
            <th scope="col" className="px-2 py-1.5 text-left font-normal text-text-muted">
              {t("magic.matrix_row_col")}
            </th>
            {columns.map((c) => (
              <th key={c} scope="col" className="px-2 py-1.5 text-right font-normal">
                {head(c)}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {magics.map((m) => (
            <tr key={m} className="border-t border-border-subtle" data-magic={m}>
              <th scope="row" className="px-2 py-1.5 text-left font-normal">
                <MagicName magic={m} aliases={aliases} />
              </th>
              {columns.map((c) => {
                const { text, shade } = cell(m, c);
                return (
                  <td
                    key={c}
                    className={cellClassName}
                    style={{ backgroundColor: shade }}
                    data-column={c}
                  >
                    {text}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function MatrixTable({
  result,
  kind,
  aliases,
}: {
  result: unknown;
  kind: "symbol" | "session";
  aliases: AliasMap;
}) {
  const view =
    kind === "symbol"
      ? matrixView(result, "symbols", "symbol")
      : matrixView(result, "sessions", "session");
  if (view.magics.length === 0 || view.columns.length === 0)
    return (
      <EmptyState
        title={t("magic.matrix_empty_title")}
        description={t("magic.matrix_empty_desc")}
      />
    );
  return (
    <div className="kv-card space-y-2 p-3" data-testid={`magic-${kind}-matrix`}>
      <h3 className="text-sm font-semibold">
        {t(kind === "symbol" ? "magic.symbol_title" : "magic.session_title")}
      </h3>
      <ShadedGrid
        magics={view.magics}
        columns={view.columns}
        head={(c) => (kind === "session" ? sessionLabel(c, c) : c)}
        aliases={aliases}
        cellClassName="px-2 py-1.5 text-right font-mono"
        cell={(m, c) => {
          const v = view.value(m, c);
          return { text: matrixCellText(v), shade: matrixShade(v, view.maxAbs) };
        }}
      />
    </div>
  );
}

export function CorrelationTable({ result, aliases }: { result: unknown; aliases: AliasMap }) {
  const view = correlationView(result);
  if (view.message)
    return <EmptyState title={t("magic.corr_unavailable")} description={view.message} />;
  if (view.magics.length < 2)
    return <EmptyState title={t("magic.corr_need_2")} description={t("magic.corr_need_2_desc")} />;
  return (
    <div className="kv-card space-y-2 p-3" data-testid="magic-correlation">
      <h3 className="text-sm font-semibold">{t("magic.corr_title")}</h3>
      <p className="text-xs text-text-muted">{t("magic.corr_legend")}</p>
      <ShadedGrid
        magics={view.magics}
        columns={view.magics}
        head={(m) => <MagicName magic={m} aliases={aliases} />}
        aliases={aliases}
        cellClassName="px-3 py-1.5 text-center font-mono"
        cell={(a, b) => {
          const rho = view.rho(a, b);
          return { text: rhoText(rho), shade: correlationShade(rho, a === b) };
        }}
      />
    </div>
  );
}

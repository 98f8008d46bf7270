// One account of the trading or backtest tab: its facts, key figures, row menu and actions.
import { toast } from "sonner";
import { Archive, Download, MoreHorizontal, RotateCcw, Trash2 } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { t } from "../../i18n";
import { accountName } from "../../i18n/engineLabels";
import { Button } from "../../components/analysis";
import { date10, sourceLabel } from "./accountModel";
import { Figures, MenuItem } from "./AccountParts";
import type { AccountRow } from "../../stores/types";
import type { CardView } from "./cardView";

export function AccountCard({ a, view }: { a: AccountRow; view: CardView }) {
  const {
    busy,
    editing,
    setEditing,
    menu,
    setMenu,
    load,
    runMenu,
    leaveArchivedOrReload,
    clearSelectionIf,
    rename,
    importInto,
    removeAccount,
    reload,
    tab,
    activeId,
    figures,
    importCount,
  } = view;
  const isActive = a.id === activeId;
  return (
    <div
      className={`cursor-pointer rounded-xl border bg-bg-surface p-4 ${isActive ? "border-accent" : "border-border-subtle"}`}
      onClick={(e) => !(e.target as HTMLElement).closest("button, input, a") && load(a)}
      data-testid="account-card"
    >
      <div className="flex flex-wrap items-center gap-2">
        {editing?.id === a.id ? (
          <input
            autoFocus
            className="h-7 rounded border border-border-default bg-bg-elevated px-2 text-sm"
            value={editing.text}
            onChange={(e) => setEditing({ id: a.id, text: e.target.value })}
            onKeyDown={(e) => {
              if (e.key === "Enter") rename(a.id, editing.text);
              if (e.key === "Escape") setEditing(null);
            }}
          />
        ) : (
          <span className="text-sm font-semibold" data-testid="account-name">
            {accountName(a.name)}
          </span>
        )}
        {editing?.id === a.id && (
          <>
            <Button size="sm" onClick={() => rename(a.id, editing.text)}>
              {t("accounts.save")}
            </Button>
            <Button size="sm" variant="ghost" onClick={() => setEditing(null)}>
              {t("accounts.cancel")}
            </Button>
          </>
        )}
        <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
          {tab === "backtests" ? t("accounts.badge_backtest") : t("accounts.badge_trade")}
        </span>
        {isActive && (
          <span className="rounded bg-accent/10 px-1.5 py-0.5 text-[10px] text-accent">
            {t("accounts.current_loaded")}
          </span>
        )}
        {!!a.archived && (
          <span className="rounded bg-warning/10 px-1.5 py-0.5 text-[10px] text-warning">
            {t("accounts.archived_badge")}
          </span>
        )}
        <span className="flex-1" />
        <div className="relative">
          <button
            type="button"
            title={t("components.row_menu.more_actions")}
            className="rounded p-1 hover:bg-bg-hover"
            onClick={() => setMenu(menu === a.id ? null : a.id)}
          >
            <MoreHorizontal className="h-4 w-4" />
          </button>
          {menu === a.id && (
            <div
              className="absolute right-0 z-10 w-36 rounded-lg border border-border-subtle bg-bg-elevated p-1 text-xs shadow-lg"
              onMouseLeave={() => setMenu(null)}
            >
              <MenuItem
                label={t("accounts.menu_rename")}
                onClick={() => (setMenu(null), setEditing({ id: a.id, text: a.name }))}
              />
              {a.archived ? (
                <MenuItem
                  icon={<RotateCcw className="h-3 w-3" />}
                  label={t("accounts.menu_restore")}
                  onClick={() =>
                    runMenu(`restore:${a.id}`, "accounts.restore_failed", async () => {
                      await commandApi.updateAccount(a.id, { archived: false });
                      toast.success(t("accounts.restored"));
                      leaveArchivedOrReload();
                    })
                  }
                />
              ) : (
                <MenuItem
                  icon={<Archive className="h-3 w-3" />}
                  label={t("accounts.menu_archive")}
                  onClick={() =>
                    runMenu(null, "accounts.archive_failed", async () => {
                      await commandApi.archiveAccount(a.id);
                      clearSelectionIf(a.id);
                      toast.success(t("accounts.archived_ok"));
                      reload();
                    })
                  }
                />
              )}
              <MenuItem
                danger
                icon={<Trash2 className="h-3 w-3" />}
                label={t("accounts.menu_delete")}
                onClick={() => (setMenu(null), void removeAccount(a))}
              />
            </div>
          )}
        </div>
      </div>
      <div className="mt-1 flex flex-wrap gap-x-3 text-[11px] text-text-muted">
        <span>{a.broker || "Unknown"}</span>
        <span>{a.currency}</span>
        {a.account_no && <span>#{a.account_no}</span>}
        <span>{sourceLabel(a.source_type)}</span>
        <span>{t("accounts.imports_count", { count: importCount(a.id) })}</span>
        <span>{t("accounts.created_on", { date: date10(a.created_at) })}</span>
        {a.last_imported_at && (
          <span>{t("accounts.last_import", { date: date10(a.last_imported_at) })}</span>
        )}
      </div>
      <div className="mt-3">
        <Figures fig={figures[a.id]} currency={String(a.currency ?? "USD")} />
      </div>
      <div className="mt-3 flex flex-wrap gap-2">
        <Button size="sm" onClick={() => load(a)} title={t("accounts.act_load_title")}>
          {t("accounts.act_load")}
        </Button>
        <Button
          size="sm"
          variant="outline"
          onClick={() => load(a, "/analysis/overview/performance")}
          title={t("accounts.act_analysis_title")}
        >
          {t("accounts.act_analysis")}
        </Button>
        <Button
          size="sm"
          variant="outline"
          onClick={() => load(a, "/trades")}
          title={t("accounts.act_trades_title")}
        >
          {t("accounts.act_trades")}
        </Button>
        {tab === "trading" && (
          <Button
            size="sm"
            variant="outline"
            disabled={busy === `import:${a.id}`}
            onClick={() => void importInto(a)}
            title={t("accounts.act_import_title")}
          >
            <Download className="h-3 w-3" />
            {t("accounts.act_import")}
          </Button>
        )}
      </div>
    </div>
  );
}

// The top bar: the project in scope (with the way out of it) or the account switcher, paged, or what
// to do when there is no account yet; then the command palette and the theme.
import { useEffect, useMemo, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { ChevronDown, Folder, LoaderCircle, Moon, Search, Settings, Sun, X } from "lucide-react";
import { useAppStore } from "../stores/appStore";
import { useAccountsStore } from "../stores/accountsStore";
import { t } from "../i18n";
import { accountName } from "../i18n/engineLabels";
import { leaveProject } from "../stores/leaveProject";

export const SWITCHER_PAGE_SIZE = 8;

export function switcherPageCount(n: number): number {
  return Math.max(1, Math.ceil(n / SWITCHER_PAGE_SIZE));
}

function AccountSwitcher() {
  const accounts = useAccountsStore((s) => s.accounts);
  const activeId = useAppStore((s) => s.activeAccountId);
  const { setActiveAccountId, setActiveProject, setEaContext } = useAppStore.getState();
  const [open, setOpen] = useState(false);
  const [page, setPage] = useState(0);
  const box = useRef<HTMLDivElement>(null);
  const toggle = useRef<HTMLButtonElement>(null);
  const pages = switcherPageCount(accounts.length);
  const active = accounts.find((a) => a.id === activeId);
  useEffect(() => {
    if (!open) return;
    const idx = accounts.findIndex((a) => a.id === activeId);
    setPage(idx >= 0 ? Math.floor(idx / SWITCHER_PAGE_SIZE) : 0);
  }, [open, activeId, accounts, pages]);
  const shown = useMemo(
    () => accounts.slice(page * SWITCHER_PAGE_SIZE, (page + 1) * SWITCHER_PAGE_SIZE),
    [accounts, page],
  );
  const choose = (id: string | null) => {
    setActiveAccountId(id);
    setActiveProject(null);
    setEaContext(null);
    setOpen(false);
  };
  const allLabel = `${t("common.all")} (${accounts.length})`;
  return (
    <div
      ref={box}
      className="relative"
      data-no-drag
      onBlur={(e) => {
        const next = e.relatedTarget as Node | null;
        if (next && box.current?.contains(next)) return;
        // A pager button turning disabled on the first or last page drops the focus without
        // moving it anywhere: the list stays open and the focus goes back to the toggle.
        const left: Element = e.target;
        if (!next && left instanceof HTMLButtonElement && left.disabled) {
          toggle.current?.focus();
          return;
        }
        setOpen(false);
      }}
    >
      <button
        ref={toggle}
        type="button"
        className="flex h-7 max-w-[320px] items-center gap-1.5 rounded-md border border-border-subtle bg-bg-elevated px-2.5 text-xs hover:bg-bg-hover"
        onClick={() => setOpen((o) => !o)}
        aria-expanded={open}
        data-testid="account-switcher"
      >
        <span className="truncate font-medium">{active ? accountName(active.name) : allLabel}</span>
        {active?.currency && <span className="text-text-muted">{active.currency}</span>}
        <ChevronDown className={`h-3.5 w-3.5 transition-transform ${open ? "rotate-180" : ""}`} />
      </button>
      {open && (
        <div
          className="absolute top-8 left-0 z-[100] w-[320px] max-w-[84vw] rounded-lg border border-border-subtle bg-bg-elevated p-1 shadow-lg"
          role="listbox"
        >
          <button
            type="button"
            className="w-full rounded px-2 py-1.5 text-left text-xs hover:bg-bg-hover"
            onClick={() => choose(null)}
          >
            {allLabel}
          </button>
          <div className="my-1 border-t border-border-subtle" />
          {shown.map((a) => (
            <button
              key={a.id}
              type="button"
              role="option"
              aria-selected={a.id === activeId}
              className={`flex w-full items-center gap-2 rounded px-2 py-1.5 text-left text-xs hover:bg-bg-hover ${a.id === activeId ? "bg-accent/10 text-accent" : ""}`}
              onClick={() => choose(a.id)}
            >
              <span className="min-w-0 flex-1 truncate font-medium" title={accountName(a.name)}>
                {accountName(a.name)}
              </span>
              <span className="max-w-[100px] truncate text-text-muted" title={a.broker ?? ""}>
                {a.broker}
              </span>
              <span className="text-text-muted">{a.currency}</span>
            </button>
          ))}
          {accounts.length > SWITCHER_PAGE_SIZE && (
            <div className="mt-1 flex items-center justify-between border-t border-border-subtle px-2 pt-1.5 text-xs text-text-muted">
              <button
                type="button"
                disabled={page === 0}
                className="disabled:opacity-40"
                onClick={() => setPage((p) => Math.max(0, p - 1))}
              >
                {t("components.top_bar.prev_page")}
              </button>
              <span>
                {t("components.top_bar.page_prefix")} {page + 1}{" "}
                {t("components.top_bar.page_suffix", { total: pages })} ·{" "}
                {t("components.top_bar.total_accounts", { n: accounts.length })}
              </span>
              <button
                type="button"
                disabled={page >= pages - 1}
                className="disabled:opacity-40"
                onClick={() => setPage((p) => Math.min(pages - 1, p + 1))}
              >
                {t("components.top_bar.next_page")}
              </button>
            </div>
          )}
        </div>
      )}
    </div>
  );
}

export function TopBar() {
  const navigate = useNavigate();
  const project = useAppStore((s) => s.activeProject);
  const status = useAppStore((s) => s.sidecarStatus);
  const theme = useAppStore((s) => s.theme);
  const hasAccounts = useAccountsStore((s) => s.accounts.length > 0);
  let left;
  if (project) {
    left = (
      <div
        className="flex h-7 max-w-[min(42vw,360px)] items-center gap-1.5 rounded-md border border-accent/40 bg-accent/10 px-2 text-xs text-accent"
        data-no-drag
      >
        <Folder className="h-3.5 w-3.5 shrink-0" />
        <span className="truncate font-medium">{project.name}</span>
        <span className="shrink-0 text-text-muted">
          {t("components.top_bar.account_count", { n: project.accountIds.length })}
        </span>
        <button
          type="button"
          title={t("components.top_bar.exit_scenario")}
          className="rounded p-0.5 hover:bg-accent/20"
          onClick={leaveProject}
          data-testid="leave-project"
        >
          <X className="h-3 w-3" />
        </button>
      </div>
    );
  } else if (hasAccounts) left = <AccountSwitcher />;
  else if (status === "starting")
    left = (
      <div className="flex items-center gap-1.5 text-xs text-text-muted">
        <LoaderCircle className="h-3.5 w-3.5 animate-spin" />
        {t("components.top_bar.preparing_data")}
      </div>
    );
  else if (status === "error" || status === "stopped")
    left = (
      <button
        type="button"
        className="h-7 rounded-md border border-warning/40 bg-warning/10 px-2.5 text-xs text-warning"
        onClick={() => navigate("/accounts")}
      >
        {t("components.top_bar.engine_preparing")}
      </button>
    );
  else
    left = (
      <button
        type="button"
        className="h-7 rounded-md border border-dashed border-border-default px-2.5 text-xs text-text-secondary hover:bg-bg-hover"
        onClick={() => navigate("/import")}
      >
        {t("components.top_bar.no_accounts_import")}
      </button>
    );
  const isDark = () => document.documentElement.classList.contains("dark");
  return (
    <div className="flex min-w-0 flex-1 items-center gap-2 px-2">
      {left}
      <div className="flex-1 self-stretch" />
      <button
        type="button"
        title="Ctrl+K"
        aria-label="Ctrl+K"
        className="flex h-7 w-7 items-center justify-center rounded-md hover:bg-bg-hover"
        data-testid="open-command-palette"
        onClick={() => window.dispatchEvent(new Event("kovra:preload-command-palette"))}
      >
        <Search className="h-4 w-4" />
      </button>
      <button
        type="button"
        title={t("settings.theme")}
        aria-label={t("settings.theme")}
        className="flex h-7 w-7 items-center justify-center rounded-md hover:bg-bg-hover"
        onClick={() => useAppStore.getState().setTheme(isDark() ? "light" : "dark")}
        data-theme={theme}
      >
        {theme === "dark" || (theme === "system" && isDark()) ? (
          <Sun className="h-4 w-4" />
        ) : (
          <Moon className="h-4 w-4" />
        )}
      </button>
      <button
        type="button"
        title={t("nav.settings")}
        aria-label={t("nav.settings")}
        className="flex h-7 w-7 items-center justify-center rounded-md hover:bg-bg-hover"
        onClick={() => navigate("/settings")}
      >
        <Settings className="h-4 w-4" />
      </button>
    </div>
  );
}

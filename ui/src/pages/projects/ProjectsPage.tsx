// The analysis scenarios: saved projects that combine accounts, a date range, a base currency and
// a trade filter; from here they are created, edited, deleted and loaded as the analysis scope.
import { useEffect, useMemo, useState } from "react";
import { Loader2, Pencil, Trash2 } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { decodeProjects, type ProjectRecord } from "../../api/decode/workspace";
import { AnalysisLadder, Button } from "../../components/analysis";
import { t } from "../../i18n";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAppStore } from "../../stores/appStore";
import { useMemoList, type ListMemo } from "../useMemoList";
import {
  accountLine,
  currencyLine,
  filterLine,
  linkedAccounts,
  pageCount,
  PAGE_SIZE,
} from "./projectModel";
import { ProjectFormPanel } from "./ProjectFormPanel";
import { useProjectActions, type ProjectActions } from "./useProjectActions";

const memo: ListMemo<ProjectRecord> = { value: null };
const loadProjects = async () => decodeProjects(await commandApi.listProjects());

const LOAD_BUTTONS: [string, string | undefined][] = [
  ["projects.view_overview", "/"],
  ["projects.view_performance", "/analysis/overview/performance"],
  ["projects.view_trades", "/trades"],
  ["projects.load_scenario", undefined],
];

function Tile({ label, value }: { label: string; value: string }) {
  return (
    <div className="kv-card p-4">
      <div className="text-xs text-text-muted">{label}</div>
      <div className="mt-1 text-xl font-semibold">{value}</div>
    </div>
  );
}

function ProjectCard({ p, a, active }: { p: ProjectRecord; a: ProjectActions; active: boolean }) {
  const accounts = useAccountsStore((s) => s.accounts);
  const deleting = a.busy === `delete:${p.id}`;
  const currency = currencyLine(p, accounts, t);
  return (
    <article
      className={`kv-card space-y-2 p-4 ${active ? "ring-2 ring-accent" : ""}`}
      data-project={p.name}
    >
      <div className="flex items-start justify-between gap-2">
        <div className="min-w-0">
          <div className="flex flex-wrap items-center gap-2">
            <h3 className="text-sm font-semibold break-words">{p.name}</h3>
            {active && (
              <span className="rounded-full bg-accent/15 px-2 py-0.5 text-[11px] text-accent">
                {t("projects.current")}
              </span>
            )}
          </div>
          <div className="mt-0.5 flex flex-wrap gap-3 text-[11px] text-text-muted">
            <span>{t("projects.accounts_n", { n: p.accountIds.length })}</span>
            <span
              className={currency.warning ? "text-warning" : undefined}
              title={currency.warning ?? undefined}
              data-testid="project-currency"
            >
              {currency.text}
            </span>
            <span>{t("projects.updated_at", { date: p.updatedAt.slice(0, 10) })}</span>
          </div>
        </div>
        <div className="flex shrink-0 gap-1">
          <Button
            size="icon"
            variant="ghost"
            title={t("projects.edit")}
            aria-label={t("projects.edit")}
            onClick={() => a.startEdit(p)}
          >
            <Pencil className="h-4 w-4" />
          </Button>
          <Button
            size="icon"
            variant="ghost"
            title={t("projects.delete")}
            aria-label={t("projects.delete")}
            disabled={deleting}
            onClick={() => void a.remove(p)}
            data-testid="project-delete"
          >
            {deleting ? (
              <Loader2 className="h-4 w-4 animate-spin" />
            ) : (
              <Trash2 className="h-4 w-4 text-danger" />
            )}
          </Button>
        </div>
      </div>
      <p className="text-xs">{accountLine(p.accountIds, accounts, t)}</p>
      <p className="text-xs text-text-secondary">{filterLine(p, t)}</p>
      {p.notesMd !== "" && (
        <p className="text-xs whitespace-pre-wrap text-text-muted">{p.notesMd}</p>
      )}
      <div className="flex flex-wrap gap-2 pt-1">
        {LOAD_BUTTONS.map(([key, route]) => (
          <Button
            key={key}
            size="sm"
            variant={route ? "outline" : "default"}
            onClick={() => a.load(p, route)}
          >
            {t(key)}
          </Button>
        ))}
      </div>
    </article>
  );
}

export function ProjectsPage() {
  const [reloads, setReloads] = useState(0);
  const reload = () => setReloads((n) => n + 1);
  const { list, loading, error } = useMemoList(memo, loadProjects, reloads);
  const a = useProjectActions(reload);
  const activeProject = useAppStore((s) => s.activeProject);
  const [page, setPage] = useState(1);
  const pages = pageCount(list.length);
  useEffect(() => setPage(1), [reloads]);
  useEffect(() => setPage((p) => Math.min(p, pages)), [pages]);
  const shown = useMemo(() => list.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE), [list, page]);

  // The list shown stays while it reloads; a failure or the empty state only stand without one.
  const none = list.length === 0;
  const body = () => (
    <AnalysisLadder
      resource={{ data: list, error: none ? error : null }}
      pending={none && loading && !error}
      loadingView={
        <div className="grid gap-3 md:grid-cols-2" data-testid="project-placeholder">
          {[0, 1, 2, 3].map((i) => (
            <div key={i} className="h-[170px] animate-pulse rounded-xl bg-bg-elevated" />
          ))}
        </div>
      }
      errorTitle={t("projects.list_failed")}
      errorAction={
        <Button size="sm" variant="outline" onClick={reload}>
          {t("projects.reload")}
        </Button>
      }
      isEmpty={(rows) => rows.length === 0}
      emptyTitle={t("projects.empty_title")}
      emptyDescription={t("projects.empty_desc")}
      emptyAction={
        <Button size="sm" onClick={a.startNew}>
          {t("projects.new")}
        </Button>
      }
    >
      {() => (
        <>
          <div className="grid gap-3 md:grid-cols-2" data-testid="project-list">
            {shown.map((p) => (
              <ProjectCard key={p.id} p={p} a={a} active={activeProject?.id === p.id} />
            ))}
          </div>
          {pages > 1 && (
            <div className="flex items-center justify-end gap-2 text-xs">
              <span>{t("projects.page_info", { page, total: pages, count: list.length })}</span>
              <Button
                size="sm"
                variant="outline"
                disabled={page <= 1}
                onClick={() => setPage(page - 1)}
              >
                {t("projects.prev_page")}
              </Button>
              <Button
                size="sm"
                variant="outline"
                disabled={page >= pages}
                onClick={() => setPage(page + 1)}
              >
                {t("projects.next_page")}
              </Button>
            </div>
          )}
        </>
      )}
    </AnalysisLadder>
  );

  return (
    <div className="space-y-4" data-testid="projects-page">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h1 className="text-xl font-semibold">{t("projects.title")}</h1>
          <p className="mt-1 text-xs text-text-muted">{t("projects.subtitle")}</p>
        </div>
        <Button size="sm" onClick={a.startNew} data-testid="project-new">
          {t("projects.new")}
        </Button>
      </div>
      <div className="grid gap-3 sm:grid-cols-3">
        <Tile label={t("projects.tile_saved")} value={String(list.length)} />
        <Tile label={t("projects.tile_links")} value={String(linkedAccounts(list))} />
        <Tile
          label={t("projects.tile_loaded")}
          value={activeProject ? t("projects.loaded") : t("projects.not_loaded")}
        />
      </div>
      <ProjectFormPanel a={a} />
      {body()}
    </div>
  );
}

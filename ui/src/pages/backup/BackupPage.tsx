// The workspace backup tab: create a backup, list the existing ones, and open, delete or restore one.
import { useState } from "react";
import { Trash2 } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { decodeBackupList, type BackupEntry } from "../../api/decode/workspace";
import { AnalysisLadder, Button, DataTableHead } from "../../components/analysis";
import { t } from "../../i18n";
import { useMemoList, type ListMemo } from "../useMemoList";
import { sizeText, stampText } from "./backupModel";
import { useBackupActions } from "./useBackupActions";

const memo: ListMemo<BackupEntry> = { value: null };
const loadBackups = async () => decodeBackupList(await commandApi.listBackups());

const inputClass = "h-8 w-72 rounded border border-border-default bg-bg-elevated px-2 text-sm";

export function BackupPage() {
  const [reloads, setReloads] = useState(0);
  const reload = () => setReloads((n) => n + 1);
  const { list, loading, error } = useMemoList(memo, loadBackups, reloads);
  const a = useBackupActions(reload);

  // The list shown stays while it reloads; a failure or the empty note only stand without one.
  const none = list.length === 0;
  const body = () => (
    <AnalysisLadder
      resource={{ data: list, error: none ? error : null }}
      pending={none && loading && !error}
      loadingView={
        <div className="space-y-2" data-testid="backup-placeholder">
          {[0, 1, 2].map((i) => (
            <div key={i} className="h-10 animate-pulse rounded bg-bg-elevated" />
          ))}
        </div>
      }
      errorTitle={t("backup.list_fail_title")}
      errorAction={
        <Button size="sm" variant="outline" onClick={reload}>
          {t("backup.reload")}
        </Button>
      }
      isEmpty={(rows) => rows.length === 0}
      emptyView={
        <div className="flex h-[200px] items-center justify-center text-sm text-text-muted">
          {t("backup.no_backups")}
        </div>
      }
    >
      {() => (
        <table className="w-full text-sm" data-testid="backup-table">
          <DataTableHead
            className="text-xs text-text-muted"
            columns={[
              { label: t("backup.col_name") },
              { label: t("backup.size") },
              { label: t("backup.created") },
              { label: t("backup.col_action"), align: "right" },
            ]}
          />
          <tbody>
            {list.map((b) => (
              <tr key={b.path} className="border-t border-border-subtle" data-backup={b.name}>
                <td className="py-2 font-mono text-xs">{b.name}</td>
                <td className="py-2 font-mono text-xs">{sizeText(b.size)}</td>
                <td className="py-2 font-mono text-xs">{stampText(b.createdAt)}</td>
                <td className="py-2">
                  <div className="flex items-center justify-end gap-1">
                    <Button
                      size="sm"
                      variant="outline"
                      disabled={a.restoring === b.path}
                      onClick={() => void a.restore(b)}
                      data-testid="backup-restore"
                    >
                      {a.restoring === b.path ? "…" : t("backup.restore")}
                    </Button>
                    <Button size="sm" variant="ghost" onClick={() => void a.open(b)}>
                      {t("common.open")}
                    </Button>
                    <Button
                      size="icon"
                      variant="ghost"
                      aria-label={t("common.delete")}
                      title={t("common.delete")}
                      onClick={() => void a.remove(b)}
                      data-testid="backup-delete"
                    >
                      <Trash2 className="h-4 w-4 text-danger" />
                    </Button>
                  </div>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </AnalysisLadder>
  );

  return (
    <div className="space-y-4" data-testid="backup-page">
      <div>
        <h2 className="text-lg font-semibold">{t("backup.title")}</h2>
        <p className="mt-1 text-xs text-text-muted">{t("backup.scope_note")}</p>
      </div>
      <div className="rounded-lg border border-warning/40 bg-warning/10 p-3 text-sm text-warning">
        {t("backup.restore_warning")}
      </div>
      <section className="kv-card space-y-3 p-4">
        <h3 className="text-sm font-semibold">{t("backup.create_backup")}</h3>
        <div className="flex flex-wrap items-end gap-3">
          <label className="flex flex-col gap-1 text-xs">
            <span>{t("backup.name_label")}</span>
            <input
              className={inputClass}
              placeholder={t("backup.name_placeholder")}
              value={a.name}
              onChange={(e) => a.setName(e.target.value)}
              name="backup-name"
            />
          </label>
          <Button
            size="sm"
            disabled={a.creating}
            onClick={() => void a.create()}
            data-testid="backup-create"
          >
            {a.creating ? t("backup.creating") : t("backup.create_backup")}
          </Button>
        </div>
      </section>
      <section className="kv-card space-y-3 p-4">
        <div className="flex items-center justify-between">
          <h3 className="text-sm font-semibold">
            {t("backup.history")} ({list.length})
          </h3>
          <Button size="sm" variant="ghost" onClick={reload} data-testid="backup-refresh">
            {t("common.refresh")}
          </Button>
        </div>
        {body()}
      </section>
    </div>
  );
}

// The update dialog: check, download, integrity check and installation, all through the store.
import { CheckCircle2, Download, LoaderCircle, Play, RefreshCw } from "lucide-react";
import { useTranslation } from "react-i18next";
import { Button } from "../components/analysis/Button";
import { Modal } from "../components/analysis/Modal";
import { selectAvailableUpdate, useUpdateStore } from "./updateStore";
import {
  canDownload,
  channelLabelKey,
  dateText,
  isCheckingView,
  isErrorView,
  noteLines,
  percent,
  progressMessage,
  progressShown,
  sizeText,
  stepStates,
  type StepState,
} from "./dialogModel";

const STEP_KEYS = ["step_detect", "step_download", "step_verify", "step_install"];
const STEP_TINT: Record<StepState, string> = {
  done: "border-success/40 bg-success/10 text-success",
  active: "border-accent/50 bg-accent/10 text-accent",
  idle: "border-border-subtle text-text-muted",
};

export function AppUpdateDialog() {
  const { t, i18n } = useTranslation();
  const s = useUpdateStore();
  const k = (key: string, o?: Record<string, unknown>) => t(`components.app_update.${key}`, o);
  const update = selectAvailableUpdate(s);
  const checking = isCheckingView(s);
  const failed = isErrorView(s);
  if (!checking && !failed && !update) return null;

  const downloading = s.status === "downloading";
  const downloaded = s.status === "downloaded";
  const installing = s.status === "installing";
  const pct = percent(s.progress);
  const title = checking
    ? k("checking_title")
    : failed
      ? k("check_failed_title")
      : k("found_new", { version: update?.latestVersion });
  const description = checking
    ? k("checking_desc")
    : failed
      ? k("error_desc")
      : k("current_version", {
          version: update?.currentVersion,
          channel: t(channelLabelKey(update?.channel)),
        });

  const footer = (
    <>
      {!installing && (
        <Button variant="outline" onClick={s.dismissUpdateDialog}>
          {checking ? k("background_check") : failed ? k("close") : k("later")}
        </Button>
      )}
      {failed && (
        <Button
          onClick={() => void s.checkForUpdates({ silent: false, showDialog: true, force: true })}
        >
          <RefreshCw className="h-4 w-4" />
          {k("retry")}
        </Button>
      )}
      {!checking && !failed && !downloaded && !installing && (
        <Button
          disabled={!canDownload(update) || downloading}
          onClick={() => void s.downloadAvailableUpdate()}
          data-testid="update-download"
        >
          {downloading ? (
            <LoaderCircle className="h-4 w-4 animate-spin" />
          ) : (
            <Download className="h-4 w-4" />
          )}
          {downloading ? k("downloading") : k("download_update")}
        </Button>
      )}
      {downloaded && (
        <Button
          disabled={!s.downloaded}
          onClick={() => void s.installDownloadedUpdate()}
          data-testid="update-install"
        >
          <Play className="h-4 w-4" />
          {k("install_now")}
        </Button>
      )}
    </>
  );

  const done = s.progress?.done;
  const total = s.progress?.total;
  return (
    <Modal
      open={s.dialogOpen}
      onOpenChange={(open) => !open && s.dismissUpdateDialog()}
      title={title}
      description={description}
      size="md"
      footer={footer}
    >
      <div className="flex flex-col gap-3 text-sm" data-testid="update-dialog">
        {checking && (
          <div className="rounded-lg border border-border-subtle p-3">
            <div className="flex items-center gap-2">
              <LoaderCircle className="h-4 w-4 animate-spin text-accent" />
              {k("connecting")}
            </div>
            <div className="relative mt-3 h-1.5 overflow-hidden rounded-full bg-bg-hover">
              <div className="update-progress-indeterminate absolute inset-y-0 w-1/3 rounded-full bg-accent" />
            </div>
            <p className="mt-2 text-xs text-text-muted">{k("slow_hint")}</p>
          </div>
        )}
        {failed && (
          <div className="rounded-lg border border-danger/40 bg-danger/10 p-3 text-danger">
            {s.lastError ?? k("service_unavailable")}
          </div>
        )}
        {!checking && !failed && update && (
          <div className="grid grid-cols-3 gap-2">
            {[
              [k("fact_package"), sizeText(update.sizeBytes)],
              [k("fact_pub_date"), dateText(update.pubDate, i18n.language)],
              [k("fact_integrity"), update.sha256 ? k("enabled") : "-"],
            ].map(([label, value]) => (
              <div key={label} className="rounded-lg border border-border-subtle p-2">
                <div className="text-xs text-text-muted">{label}</div>
                <div className="font-medium">{value}</div>
              </div>
            ))}
          </div>
        )}
        {!checking && !failed && (
          <div className="rounded-lg border border-border-subtle p-3">
            <div className="mb-2 text-xs text-text-muted">{k("update_flow")}</div>
            <div className="grid grid-cols-4 gap-2">
              {stepStates(s).map((state, i) => (
                <div
                  key={STEP_KEYS[i]}
                  data-state={state}
                  className={`flex items-center justify-center gap-1 rounded-md border px-2 py-1 text-xs ${STEP_TINT[state]}`}
                >
                  {state === "done" && <CheckCircle2 className="h-3 w-3" />}
                  {k(STEP_KEYS[i])}
                </div>
              ))}
            </div>
          </div>
        )}
        {progressShown(s) && (
          <div data-testid="update-progress">
            <div className="flex justify-between text-xs">
              <span>{progressMessage(s.progress?.message, s.status, t)}</span>
              <span>{downloading ? `${pct}%` : downloaded ? k("done") : k("installing")}</span>
            </div>
            <div className="mt-1 h-1.5 overflow-hidden rounded-full bg-bg-hover">
              <div
                className="h-full rounded-full bg-accent transition-[width]"
                style={{ width: `${downloading ? pct : 100}%` }}
              />
            </div>
            <div className="mt-1 text-xs text-text-muted">
              {total !== undefined && total !== null
                ? `${sizeText(done)} / ${sizeText(total)}`
                : done !== undefined && done !== null
                  ? k("received", { value: sizeText(done) })
                  : k("package_ready")}
            </div>
          </div>
        )}
        {downloaded && (
          <div className="rounded-lg border border-success/40 bg-success/10 p-3 text-success">
            {k("verified_notice")}
          </div>
        )}
        {s.lastError && !failed && (
          <div className="rounded-lg border border-danger/40 bg-danger/10 p-3 text-danger">
            {s.lastError}
          </div>
        )}
        {typeof update?.notesMd === "string" && update.notesMd !== "" && (
          <div className="max-h-[176px] overflow-y-auto rounded-lg border border-border-subtle p-3 text-xs">
            {noteLines(update.notesMd).map((line, i) =>
              line === null ? <div key={i} className="h-2" /> : <p key={i}>{line}</p>,
            )}
          </div>
        )}
      </div>
    </Modal>
  );
}

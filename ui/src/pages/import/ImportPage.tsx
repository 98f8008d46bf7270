import { useEffect, useState, type DragEvent } from "react";
import { useNavigate } from "react-router-dom";
import { toast } from "sonner";
import { FolderOpen, LoaderCircle } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { firstPath, openFileDialog, pickLocalFile, uploadFile } from "../../shell/dialog";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAppStore } from "../../stores/appStore";
import { storeImportedBasis } from "../../stores/analysisBasis";
import {
  AnalysisNotice,
  AnalysisWarningList,
  PageHeader,
  useAnalysisResource,
} from "../../components/analysis";
import { decodeAccountList, decodeImportList } from "../../api/decode";
import { Button } from "../../components/analysis";
import { formatBalanceLabel } from "../../lib/format";
import { t } from "../../i18n";
import { recordFileName } from "../../lib/fileName";
import {
  duplicateAccountId,
  fieldLabel,
  formatLabel,
  importErrorText,
  isDuplicateError,
  mappingProblems,
  REQUIRED_FIELDS_FALLBACK,
} from "./importLabels";
import { accountName } from "../../i18n/engineLabels";

type Step = "idle" | "detecting" | "detected" | "importing" | "done" | "duplicate" | "error";
type Rec = Record<string, unknown>;

const ACCEPT = ".html,.htm,.xlsx,.csv";
const FILTERS = () => [
  { name: t("import.dialog_reports"), extensions: ["html", "htm", "xlsx", "csv"] },
  { name: t("import.dialog_all"), extensions: ["*"] },
];

async function refreshAccounts(): Promise<void> {
  try {
    const list = decodeAccountList(await commandApi.listAccounts(false, false));
    useAccountsStore.getState().setAccounts(list);
  } catch (err) {
    toast.error(`${t("import.toast_accounts_refresh")}${errorText(err)}`);
  }
}

const date10 = (v: unknown) => (typeof v === "string" ? v.slice(0, 10) : "");
const pct = (v: unknown) =>
  typeof v === "number" && Number.isFinite(v) ? `${Math.round(v * 100)}%` : "—";
const whole = (v: unknown) =>
  typeof v === "number" && Number.isFinite(v) ? String(Math.round(v)) : "—";

export function ImportPage() {
  const navigate = useNavigate();
  const accounts = useAccountsStore((s) => s.accounts);
  const [step, setStep] = useState<Step>("idle");
  const [path, setPath] = useState<string | null>(null);
  // The name the user chose the file by: an upload's own name, else the path's last part.
  const [fileName, setFileName] = useState<string | null>(null);
  const [detection, setDetection] = useState<Rec | null>(null);
  const [result, setResult] = useState<Rec | null>(null);
  const [target, setTarget] = useState("");
  const [message, setMessage] = useState<string | null>(null);
  const [dragOver, setDragOver] = useState(false);
  const [preview, setPreview] = useState<Rec | null>(null);
  const [mapping, setMapping] = useState<Record<string, string | null>>({});
  const [repairOpen, setRepairOpen] = useState(false);
  const [repairBusy, setRepairBusy] = useState(false);
  const [historyAsked, setHistoryAsked] = useState(false);
  const historyResource = useAnalysisResource<Rec[]>(
    "import:history",
    async () => decodeImportList(await commandApi.listImports(undefined, false)),
    { cacheKey: ["import:history"], enabled: historyAsked, cache: { refreshEnabled: true } },
  );
  const historyError = historyResource.error;
  useEffect(() => {
    if (historyError) toast.error(`${t("import.history_failed")}${historyError}`);
  }, [historyError]);
  const history = !historyAsked ? null : (historyResource.data ?? (historyError ? [] : null));

  const reset = () => {
    setDetection(null);
    setResult(null);
    setMessage(null);
    setPreview(null);
    setMapping({});
    setRepairOpen(false);
  };

  const detect = async (filePath: string, chosenName?: string) => {
    reset();
    setPath(filePath);
    setFileName(chosenName ?? recordFileName(filePath));
    setStep("detecting");
    try {
      setDetection(await commandApi.detectFormat(filePath));
      setStep("detected");
    } catch (err) {
      setMessage(importErrorText(err));
      setStep("error");
    }
  };

  const browse = async () => {
    let chosen: string | null = null;
    let chosenName: string | undefined;
    try {
      chosen = firstPath(
        await openFileDialog({
          title: t("import.dialog_title"),
          filters: FILTERS(),
          multiple: false,
        }),
      );
    } catch (err) {
      // In a browser there is no native dialog: the page's own picker is the normal way then.
      if (errorText(err) !== "dialog unavailable")
        toast.warning(`${t("import.toast_picker_fallback")}${errorText(err)}`);
      const file = await pickLocalFile(ACCEPT);
      if (!file) return;
      try {
        chosen = await uploadFile(file);
        chosenName = file.name;
      } catch (upErr) {
        setMessage(importErrorText(upErr));
        setStep("error");
        return;
      }
    }
    if (chosen) await detect(chosen, chosenName);
  };

  const onDrop = async (e: DragEvent) => {
    e.preventDefault();
    setDragOver(false);
    const file = e.dataTransfer.files[0];
    if (!file) return;
    const nativePath = (file as File & { path?: string }).path;
    if (nativePath) return detect(nativePath);
    try {
      await detect(await uploadFile(file), file.name);
    } catch (err) {
      setMessage(importErrorText(err));
      setStep("error");
    }
  };

  const afterSuccess = async (res: Rec, toastKey: string) => {
    setResult(res);
    const accountId = res.account_id as string;
    useAppStore.getState().setActiveAccountId(accountId);
    useAppStore.getState().setActiveProject(null);
    storeImportedBasis(accountId, res.analysis_basis);
    await refreshAccounts();
    setRepairOpen(false);
    setStep("done");
    toast.success(t(toastKey, { count: res.trade_count }));
  };

  const onDuplicate = async (err: unknown, messageKey: string, toastKey: string) => {
    const id = duplicateAccountId(err);
    if (id) {
      useAppStore.getState().setActiveAccountId(id);
      useAppStore.getState().setActiveProject(null);
    }
    await refreshAccounts();
    setMessage(t(messageKey));
    setStep("duplicate");
    toast.info(t(toastKey));
    navigate("/");
  };

  const runImport = async () => {
    if (!path) return;
    setStep("importing");
    try {
      const res = await commandApi.importFile(
        path,
        target || undefined,
        detection?.source_type as string | undefined,
      );
      await afterSuccess(res, "import.toast_import_success");
    } catch (err) {
      if (isDuplicateError(err))
        return onDuplicate(err, "import.dup_switched", "import.dup_opened");
      const text = importErrorText(err);
      setMessage(text);
      setStep("error");
      toast.error(`${t("import.toast_import_failed")}${text}`);
    }
  };

  const openRepair = async () => {
    if (!path) return;
    setRepairBusy(true);
    try {
      const p = (await commandApi.repairImportPreview(path)) as Rec;
      setPreview(p);
      setMapping(
        ((p?.suggested_mapping as Record<string, string | null>) ?? {}) as Record<
          string,
          string | null
        >,
      );
      setRepairOpen(true);
      toast.success(t("import.toast_repair_preview"));
    } catch (err) {
      const text = importErrorText(err);
      setMessage(text);
      toast.error(`${t("import.toast_repair_preview_failed")}${text}`);
    } finally {
      setRepairBusy(false);
    }
  };

  const required = (
    Array.isArray(preview?.required_fields)
      ? (preview!.required_fields as string[])
      : REQUIRED_FIELDS_FALLBACK
  ) as string[];
  const optional = (
    Array.isArray(preview?.optional_fields) ? (preview!.optional_fields as string[]) : []
  ) as string[];
  const headers = (Array.isArray(preview?.headers) ? preview!.headers : []) as string[];
  const problems = mappingProblems(required, mapping);

  const runRepairImport = async () => {
    if (!path) return;
    setRepairBusy(true);
    const chosen = accounts.find((a) => a.id === target);
    try {
      const res = await commandApi.importRepairedCsv(
        path,
        mapping,
        target || undefined,
        chosen ? { timezone: chosen.timezone } : undefined,
      );
      await afterSuccess(res, "import.toast_repair_success");
    } catch (err) {
      if (isDuplicateError(err))
        return onDuplicate(err, "import.repair_dup_switched", "import.repair_dup_opened");
      const text = importErrorText(err);
      setMessage(text);
      toast.error(`${t("import.toast_repair_failed")}${text}`);
    } finally {
      setRepairBusy(false);
    }
  };

  const loadHistory = () => setHistoryAsked(true);

  const isCsv = !!path && path.toLowerCase().endsWith(".csv");
  const basis = result?.analysis_basis as Rec | undefined;
  const summary = (result?.result_summary ?? {}) as Rec;
  const quality = (result?.quality ?? summary.quality) as Rec | undefined;
  const dup = (summary.duplicate_trade_report ?? {}) as Rec;
  // The figures sit under `stats`; older answers carried them on the record itself.
  const qualityStats = ((quality?.stats as Rec | undefined) ?? quality ?? {}) as Rec;

  return (
    <div className="mx-auto max-w-5xl space-y-4" data-testid="import-page">
      <PageHeader title={t("import.title")} description={t("import.header_desc")} />
      <AnalysisNotice title={t("import.notice_title")}>{t("import.notice_body")}</AnalysisNotice>
      <div
        className={`flex h-60 flex-col items-center justify-center gap-2 rounded-xl border-2 border-dashed text-center transition-colors ${dragOver ? "border-accent bg-accent/5" : "border-border-default bg-bg-surface"}`}
        onDragOver={(e) => {
          e.preventDefault();
          setDragOver(true);
        }}
        onDragLeave={() => setDragOver(false)}
        onDrop={onDrop}
      >
        <FolderOpen className="size-8 text-accent" aria-hidden="true" />
        <div className="text-sm font-medium">{t("import.drop_zone")}</div>
        <div className="text-xs text-text-muted">{t("import.drop_zone_hint")}</div>
        <Button onClick={browse} data-testid="browse">
          {t("import.browse")}
        </Button>
      </div>
      {step === "detecting" && (
        <div className="flex items-center gap-2 text-sm text-text-muted">
          <LoaderCircle className="h-4 w-4 animate-spin" />
          {t("import.detecting")}
        </div>
      )}
      {detection && step !== "done" && (
        <section
          className="space-y-2 rounded-xl border border-border-subtle bg-bg-surface p-4 text-[13px]"
          data-testid="detection"
        >
          <div>
            <span className="text-text-muted">{t("import.file")}：</span>
            <span className="font-mono break-all" data-testid="detected-file">
              {fileName}
            </span>
          </div>
          <div>
            <span className="text-text-muted">{t("import.format")}：</span>
            {formatLabel(detection.source_type)}{" "}
            <span className="text-text-muted">
              {t("import.confidence_inline", {
                n: Math.round(Number(detection.confidence ?? 0) * 100),
              })}
            </span>
          </div>
          <div>
            <span className="text-text-muted">{t("import.size")}：</span>
            {(Number(detection.file_size ?? 0) / 1024).toFixed(1)} KB
          </div>
          <label className="flex items-center gap-2">
            <span className="text-text-muted">{t("import.import_to")}：</span>
            <select
              className="h-8 rounded-md border border-border-default bg-bg-elevated px-2 text-xs"
              value={target}
              onChange={(e) => setTarget(e.target.value)}
            >
              <option value="">{t("import.create_new_account")}</option>
              {accounts.map((a) => (
                <option key={a.id} value={a.id}>
                  {accountName(a.name)} ({a.broker ?? ""})
                </option>
              ))}
            </select>
          </label>
          <div className="flex flex-wrap gap-2 pt-1">
            <Button
              onClick={runImport}
              disabled={step === "importing"}
              data-testid="confirm-import"
            >
              {step === "importing" ? t("import.importing") : t("import.confirm_import")}
            </Button>
            <Button
              variant="outline"
              onClick={() => {
                reset();
                setPath(null);
                setStep("idle");
              }}
            >
              {t("import.reset")}
            </Button>
            {isCsv && (
              <Button variant="outline" onClick={openRepair} disabled={repairBusy}>
                {t("import.csv_match")}
              </Button>
            )}
          </div>
        </section>
      )}
      {message && (
        <div
          className={`flex flex-wrap items-center gap-2 rounded-lg border px-3 py-2 text-[13px] ${step === "duplicate" ? "border-warning/40 bg-warning/10 text-warning" : "border-danger/40 bg-danger/10 text-danger"}`}
          role="alert"
        >
          <span className="flex-1 whitespace-pre-line">{message}</span>
          {isCsv && !repairOpen && (
            <Button size="sm" variant="outline" onClick={openRepair} disabled={repairBusy}>
              {t("import.csv_match")}
            </Button>
          )}
        </div>
      )}
      {repairOpen && preview && (
        <section className="space-y-3 rounded-xl border border-border-subtle bg-bg-surface p-4 text-xs">
          <div className="flex flex-wrap items-center gap-2">
            <h3 className="text-[13px] font-semibold">{t("import.repair_title")}</h3>
            <span className="text-text-muted">{String(preview.message ?? "")}</span>
            <span className="text-text-muted">
              {t("import.repair_confidence", {
                n: Math.round(Number(preview.confidence ?? 0) * 100),
              })}
            </span>
            <span className="flex-1" />
            <Button
              size="sm"
              disabled={
                problems.missing.length > 0 || problems.duplicates || repairBusy || step === "done"
              }
              onClick={runRepairImport}
            >
              {t("import.repair_import")}
            </Button>
          </div>
          {problems.missing.length > 0 ? (
            <AnalysisNotice tone="warn">
              {t("import.repair_missing", { fields: problems.missing.map(fieldLabel).join("、") })}
            </AnalysisNotice>
          ) : problems.duplicates ? (
            <AnalysisNotice tone="warn">{t("import.repair_dup")}</AnalysisNotice>
          ) : null}
          <div className="font-semibold">{t("import.repair_mapping")}</div>
          <div className="grid gap-2 sm:grid-cols-2">
            {[
              ...required.map((f) => [f, true] as const),
              ...optional.map((f) => [f, false] as const),
            ].map(([f, req]) => (
              <label key={f} className="flex items-center gap-2">
                <span className="w-32 shrink-0">
                  {fieldLabel(f)}
                  {req ? " *" : ""}
                </span>
                <select
                  className="h-8 flex-1 rounded-md border border-border-default bg-bg-elevated px-2"
                  value={mapping[f] ?? ""}
                  onChange={(e) =>
                    setMapping((m) => ({
                      ...m,
                      [f]: e.target.value === "" ? null : e.target.value,
                    }))
                  }
                >
                  <option value="">{t("import.repair_none")}</option>
                  {headers.map((h) => (
                    <option key={h} value={h}>
                      {h}
                    </option>
                  ))}
                </select>
              </label>
            ))}
          </div>
          <div className="font-semibold">{t("import.repair_sample")}</div>
          <div className="overflow-x-auto">
            <table className="min-w-full text-[11px]">
              <thead>
                <tr>
                  {headers.map((h) => (
                    <th key={h} className="border-b border-border-subtle px-2 py-1 text-left">
                      {h}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {((preview.sample_rows as unknown[][]) ?? []).map((row, i) => (
                  <tr key={i}>
                    {headers.map((h, j) => (
                      <td key={h} className="px-2 py-1 font-mono">
                        {String((Array.isArray(row) ? row[j] : (row as Rec)?.[h]) ?? "")}
                      </td>
                    ))}
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </section>
      )}
      {result && step === "done" && (
        <section
          className="space-y-3 rounded-xl border border-success/40 bg-bg-surface p-4"
          data-testid="import-result"
        >
          <div className="flex flex-wrap items-center gap-2">
            <h3 className="flex-1 text-sm font-semibold text-success">
              {t("import.result_success")}
            </h3>
            <Button onClick={() => navigate("/")}>{t("import.start_analysis")}</Button>
          </div>
          <div className="grid grid-cols-2 gap-2 text-xs md:grid-cols-4">
            <div>
              <div className="text-text-muted">{t("import.trade_count")}</div>
              <div className="font-mono text-base" data-testid="result-trade-count">
                {String(result.trade_count ?? "")}
              </div>
            </div>
            <div>
              <div className="text-text-muted">{t("import.date_range")}</div>
              <div className="font-mono">
                {date10(result.date_from)} ~ {date10(result.date_to)}
              </div>
            </div>
            <div>
              <div className="text-text-muted">{t("import.format")}</div>
              <div>{formatLabel(result.source_type ?? detection?.source_type)}</div>
            </div>
            <div>
              <div className="text-text-muted">{t("import.account")}</div>
              <div>{t("import.current_account")}</div>
            </div>
          </div>
          <div className="grid gap-3 md:grid-cols-3">
            {basis && (
              <div className="rounded-lg border border-border-subtle p-3 text-xs">
                <div className="mb-2 flex items-center gap-2 font-semibold">
                  {t("import.basis_title")}
                  <span className="rounded bg-accent/10 px-1.5 py-0.5 text-[10px] text-accent">
                    {basis.confidence === "high"
                      ? t("import.basis_high")
                      : t("import.basis_partial")}
                  </span>
                </div>
                <div>
                  {t("import.basis_initial")}：
                  {Number(basis.initialBalance) > 0
                    ? formatBalanceLabel(
                        Number(basis.initialBalance),
                        String(basis.currency ?? "USD")
                          .trim()
                          .toUpperCase() || "USD",
                      )
                    : t("import.basis_keep")}
                </div>
                <div>
                  {t("import.basis_currency")}：
                  {String(basis.currency ?? "USD")
                    .trim()
                    .toUpperCase() || "USD"}
                </div>
                <div>
                  {t("import.basis_leverage")}：
                  {Number(basis.leverage) > 0
                    ? `${Math.round(Number(basis.leverage))}x`
                    : t("import.basis_keep")}
                </div>
                {Array.isArray(basis.notes) && basis.notes[0] && (
                  <div className="mt-1 text-text-muted">{String(basis.notes[0])}</div>
                )}
              </div>
            )}
            <div className="rounded-lg border border-border-subtle p-3 text-xs">
              {!quality ? (
                <AnalysisWarningList
                  warnings={(result.warnings as unknown[]) ?? []}
                  title={t("import.dq_warn_title")}
                />
              ) : (
                <>
                  <div className="flex items-center gap-2 font-semibold">
                    {t("import.dq_title")}
                    <span className="font-mono">
                      {Number.isFinite(Number(quality.score))
                        ? Math.round(Number(quality.score))
                        : 0}
                    </span>
                    <span className="rounded bg-bg-hover px-1.5 py-0.5 text-[10px]">
                      {quality.level === "good"
                        ? t("import.dq_good")
                        : quality.level === "weak"
                          ? t("import.dq_weak")
                          : t("import.dq_review")}
                    </span>
                  </div>
                  <p className="text-text-muted">{t("import.dq_desc")}</p>
                  <div className="mt-2 grid grid-cols-2 gap-1">
                    <span>
                      {t("import.dq_trades")}：{whole(qualityStats.trade_count)}
                    </span>
                    <span>
                      {t("import.dq_trading_days")}：{whole(qualityStats.trading_days)}
                    </span>
                    <span>
                      {t("import.dq_symbols")}：{whole(qualityStats.symbol_count)}
                    </span>
                    <span>
                      {t("import.dq_magics")}：{whole(qualityStats.magic_count)}
                    </span>
                    <span>
                      {t("import.dq_missing_sl")}：{pct(qualityStats.missing_sl_rate)}
                    </span>
                    <span>
                      {t("import.dq_missing_tp")}：{pct(qualityStats.missing_tp_rate)}
                    </span>
                    <span>
                      {t("import.dq_missing_magic")}：{pct(qualityStats.missing_magic_rate)}
                    </span>
                    <span>
                      {t("import.dq_zero_cost")}：{pct(qualityStats.zero_cost_rate)}
                    </span>
                  </div>
                  {Array.isArray(quality.issues) && quality.issues.length > 0 ? (
                    <ul className="mt-2 space-y-1">
                      {(quality.issues as Rec[]).map((issue, i) => (
                        <li
                          key={i}
                          className={
                            issue.severity === "danger"
                              ? "text-danger"
                              : issue.severity === "warn"
                                ? "text-warning"
                                : "text-text-secondary"
                          }
                        >
                          <div>{String(issue.message ?? "")}</div>
                          <div className="text-text-muted">{String(issue.impact ?? "")}</div>
                        </li>
                      ))}
                    </ul>
                  ) : (
                    <p className="mt-2 text-success">{t("import.dq_ok")}</p>
                  )}
                </>
              )}
            </div>
            {dup.has_risk === true && (
              <div className="rounded-lg border border-warning/40 p-3 text-xs">
                <div className="flex items-center gap-2 font-semibold">
                  {t("import.dup_title")}
                  <span className="rounded bg-warning/10 px-1.5 py-0.5 text-[10px] text-warning">
                    {t("import.dup_manual")}
                  </span>
                </div>
                <p className="text-text-muted">{t("import.dup_body")}</p>
                <div>
                  {t("import.dup_internal")}：
                  {t("import.count_trades", {
                    n: Number((dup.internal as Rec)?.duplicate_trade_count ?? 0),
                  })}
                </div>
                <div>
                  {t("import.dup_cross")}：
                  {t("import.count_trades", {
                    n: Number((dup.cross_import as Rec)?.duplicate_trade_count ?? 0),
                  })}
                </div>
                <div>
                  {t("import.dup_batches")}：
                  {t("import.count_batches", {
                    n: ((dup.matching_import_ids as unknown[]) ?? []).length,
                  })}
                </div>
                {((dup.matching_import_ids as string[]) ?? []).length > 0 && (
                  <div>
                    {t("import.dup_matching", {
                      list:
                        (dup.matching_import_ids as string[]).slice(0, 3).join("、") +
                        ((dup.matching_import_ids as string[]).length > 3 ? "…" : ""),
                    })}
                  </div>
                )}
              </div>
            )}
          </div>
        </section>
      )}
      <div>
        <Button variant="outline" size="sm" onClick={loadHistory}>
          {t("import.view_history")}
        </Button>
        {history !== null &&
          (history.length === 0 ? (
            <p className="mt-2 text-xs text-text-muted">{t("import.no_history")}</p>
          ) : (
            <div className="mt-2 overflow-x-auto rounded-lg border border-border-subtle bg-bg-surface">
              <div className="px-3 py-2 text-[13px] font-semibold">
                {t("import.history_count", { n: history.length })}
              </div>
              <table className="min-w-full text-xs">
                <thead className="text-text-muted">
                  <tr>
                    <th className="px-3 py-1 text-left font-normal">{t("import.file")}</th>
                    <th className="px-3 py-1 text-left font-normal">{t("import.format")}</th>
                    <th className="px-3 py-1 text-right font-normal">{t("import.trade_count")}</th>
                    <th className="px-3 py-1 text-left font-normal">{t("import.date_range")}</th>
                    <th className="px-3 py-1 text-left font-normal">{t("import.h_imported")}</th>
                  </tr>
                </thead>
                <tbody>
                  {history.map((h, i) => (
                    <tr key={String(h.id ?? i)} className="border-t border-border-subtle">
                      <td className="px-3 py-1 font-mono break-all">
                        {recordFileName(h.file_path)}
                      </td>
                      <td className="px-3 py-1">{formatLabel(h.source_type)}</td>
                      <td className="px-3 py-1 text-right font-mono">
                        {String(h.trade_count ?? "")}
                      </td>
                      <td className="px-3 py-1 font-mono">
                        {date10(h.date_from)} ~ {date10(h.date_to)}
                      </td>
                      <td className="px-3 py-1 font-mono">
                        {typeof h.imported_at === "string"
                          ? h.imported_at.slice(0, 19)
                          : String(h.imported_at ?? "")}
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          ))}
      </div>
    </div>
  );
}

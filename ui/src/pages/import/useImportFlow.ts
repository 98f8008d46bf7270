// The import page's flow: choose a file, detect its format, import it or repair a CSV's columns.
import { useState, type DragEvent } from "react";
import { useNavigate } from "react-router-dom";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { decodeAccountList } from "../../api/decode";
import { errorText } from "../../errors/errorText";
import { firstPath, openFileDialog, pickLocalFile, uploadFile } from "../../shell/dialog";
import { useAccountsStore } from "../../stores/accountsStore";
import { useAppStore } from "../../stores/appStore";
import { storeImportedBasis } from "../../stores/analysisBasis";
import { t } from "../../i18n";
import { recordFileName } from "../../lib/fileName";
import { duplicateAccountId, importErrorText, isDuplicateError } from "./importLabels";
import { ACCEPT, suggestedMapping, type Step } from "./importModel";

type Rec = Record<string, unknown>;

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

function activate(accountId: string) {
  useAppStore.getState().setActiveAccountId(accountId);
  useAppStore.getState().setActiveProject(null);
}

export function useImportFlow() {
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

  const reset = () => {
    setDetection(null);
    setResult(null);
    setMessage(null);
    setPreview(null);
    setMapping({});
    setRepairOpen(false);
  };

  const fail = (err: unknown) => {
    setMessage(importErrorText(err));
    setStep("error");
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
      fail(err);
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
        return fail(upErr);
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
      fail(err);
    }
  };

  const afterSuccess = async (res: Rec, toastKey: string) => {
    setResult(res);
    const accountId = res.account_id as string;
    activate(accountId);
    storeImportedBasis(accountId, res.analysis_basis);
    await refreshAccounts();
    setRepairOpen(false);
    setStep("done");
    toast.success(t(toastKey, { count: res.trade_count }));
  };

  const onDuplicate = async (err: unknown, messageKey: string, toastKey: string) => {
    const id = duplicateAccountId(err);
    if (id) activate(id);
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
      fail(err);
      toast.error(`${t("import.toast_import_failed")}${importErrorText(err)}`);
    }
  };

  const openRepair = async () => {
    if (!path) return;
    setRepairBusy(true);
    try {
      const p = (await commandApi.repairImportPreview(path)) as Rec;
      setPreview(p);
      setMapping(suggestedMapping(p));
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

  const startOver = () => {
    reset();
    setPath(null);
    setStep("idle");
  };

  const mapField = (field: string, column: string) =>
    setMapping((m) => ({ ...m, [field]: column === "" ? null : column }));

  return {
    accounts,
    step,
    path,
    fileName,
    detection,
    result,
    target,
    setTarget,
    message,
    dragOver,
    setDragOver,
    preview,
    mapping,
    mapField,
    repairOpen,
    repairBusy,
    browse,
    onDrop,
    runImport,
    openRepair,
    runRepairImport,
    startOver,
    goToDashboard: () => navigate("/"),
  };
}

export type ImportFlow = ReturnType<typeof useImportFlow>;

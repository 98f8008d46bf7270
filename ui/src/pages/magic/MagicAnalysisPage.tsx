// The magic-number page: the selection's trades grouped by the expert that placed them, with
// names and colours kept per account, a side-by-side comparison and the symbol, session and
// correlation matrices.
import { useCallback, useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { useMutationEpoch } from "../../api/client";
import {
  AnalysisPageFrame,
  Button,
  LoadingState,
  Modal,
  NoAccountState,
  useAnalysisResource,
} from "../../components/analysis";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { canonicalJson } from "../../lib/instant-resource";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { usePageWiring } from "../analysisPage";
import { pageResourceKey } from "../resourceKey";
import {
  aliasMap,
  onlyMagicZero,
  PALETTE,
  paletteColor,
  quality,
  readGroups,
  toggleSelection,
  totalNet,
  type AliasRecord,
  type GroupRow,
  type MagicView,
} from "./magicModel";
import { CompareView, CorrelationTable, ListView, MatrixTable } from "./MagicViews";

type MatrixKind = "symbol" | "session" | "correlation";
type Matrices = Partial<Record<MatrixKind, unknown>>;

interface Editor {
  magic: number;
  alias: string;
  color: string;
}

function AliasEditor({
  editor,
  record,
  setEditor,
  onSave,
  onDelete,
}: {
  editor: Editor | null;
  record: AliasRecord | undefined;
  setEditor: (e: Editor | null) => void;
  onSave: () => void;
  onDelete: () => void;
}) {
  return (
    <Modal
      open={editor !== null}
      onOpenChange={(open) => (open ? undefined : setEditor(null))}
      size="sm"
      title={editor ? t("magic.edit_title", { magic: editor.magic }) : ""}
      footer={
        <div className="flex w-full items-center justify-between gap-2">
          <div>
            {record ? (
              <Button variant="destructive" size="sm" onClick={onDelete} data-testid="magic-del">
                {t("magic.del_alias")}
              </Button>
            ) : null}
          </div>
          <div className="flex gap-2">
            <Button variant="outline" size="sm" onClick={() => setEditor(null)}>
              {t("magic.cancel")}
            </Button>
            <Button size="sm" onClick={onSave} data-testid="magic-save">
              {t("magic.save")}
            </Button>
          </div>
        </div>
      }
    >
      {editor ? (
        <div className="space-y-3">
          <label className="flex flex-col gap-1 text-xs text-text-muted">
            <span>{t("magic.alias_label")}</span>
            <input
              className="kv-input rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary"
              value={editor.alias}
              maxLength={40}
              placeholder={t("magic.alias_ph")}
              onChange={(e) => setEditor({ ...editor, alias: e.target.value })}
              data-testid="magic-alias-input"
            />
          </label>
          <div className="space-y-1 text-xs text-text-muted">
            <span>{t("magic.color_label")}</span>
            <div className="flex gap-2" role="radiogroup">
              {PALETTE.map((c) => (
                <button
                  key={c}
                  type="button"
                  role="radio"
                  aria-checked={editor.color === c}
                  aria-label={c}
                  className={`h-6 w-6 rounded-full border-2 ${
                    editor.color === c ? "border-text-primary" : "border-transparent"
                  }`}
                  style={{ backgroundColor: c }}
                  onClick={() => setEditor({ ...editor, color: c })}
                />
              ))}
            </div>
          </div>
        </div>
      ) : null}
    </Modal>
  );
}

const TABS: { id: MagicView; key: string }[] = [
  { id: "list", key: "magic.tab_list" },
  { id: "compare", key: "magic.tab_compare" },
  { id: "symbol", key: "magic.tab_symbol" },
  { id: "session", key: "magic.tab_session" },
  { id: "correlation", key: "magic.tab_correlation" },
];

export function MagicAnalysisPage() {
  const wiring = usePageWiring();
  const { scope, engineReady } = wiring;
  const basis = useAnalysisBasis();
  const epoch = useMutationEpoch();
  const groupsRes = useAnalysisResource<GroupRow[]>(
    "magic.groups",
    async (at) =>
      readGroups(await commandApi.getMagicGroups(at.accountId, at.projectId, at.filter)),
    { cacheKey: pageResourceKey("magic.groups", scope, [], epoch) },
  );
  const groups = groupsRes.data ?? [];
  const accountId = scope.isProject ? undefined : scope.accountId;

  const [aliases, setAliases] = useState<Map<number, AliasRecord>>(() => new Map());
  const [selection, setSelection] = useState<number[]>([]);
  const [view, setView] = useState<MagicView>("list");
  const [compare, setCompare] = useState<unknown>(null);
  const [comparing, setComparing] = useState(false);
  const [matrices, setMatrices] = useState<Matrices>({});
  const [viewError, setViewError] = useState<string | null>(null);
  const [editor, setEditor] = useState<Editor | null>(null);
  const compareCounter = useRef(0);
  // Scope changes bump it, so a matrix answer for an older scope is dropped.
  const scopeGen = useRef(0);
  const inFlight = useRef<Set<MatrixKind>>(new Set());
  const [retry, setRetry] = useState(0);

  const reloadAliases = useCallback(async (id: string | undefined) => {
    if (!id) {
      setAliases(new Map());
      return;
    }
    try {
      setAliases(aliasMap(await commandApi.listMagicAliases(id)));
    } catch {
      // The map stays as it was; the list still shows the numbers.
    }
  }, []);
  useEffect(() => {
    if (!accountId) setAliases(new Map());
    else if (engineReady) void reloadAliases(accountId);
  }, [accountId, engineReady, reloadAliases]);

  const scopeText = canonicalJson([
    scope.hasScope,
    scope.accountId ?? null,
    scope.projectId ?? null,
    scope.filter ?? null,
  ]);
  const firstScope = useRef(scopeText);
  useEffect(() => {
    if (firstScope.current === scopeText) return;
    firstScope.current = scopeText;
    setSelection([]);
    setCompare(null);
    setMatrices({});
    setViewError(null);
    setComparing(false);
    compareCounter.current += 1;
    scopeGen.current += 1;
    inFlight.current.clear();
  }, [scopeText]);

  // A matrix view without its data loads it once it can; a failure shows above the view, and
  // choosing the view again retries.
  useEffect(() => {
    if (view !== "symbol" && view !== "session" && view !== "correlation") return;
    if (!engineReady || !scope.hasScope || groups.length === 0) return;
    if (matrices[view] !== undefined || inFlight.current.has(view)) return;
    const kind = view;
    const gen = scopeGen.current;
    inFlight.current.add(kind);
    const load =
      kind === "symbol"
        ? commandApi.getMagicSymbolMatrix(scope.accountId, scope.projectId, scope.filter)
        : kind === "session"
          ? commandApi.getMagicSessionMatrix(scope.accountId, scope.projectId, scope.filter)
          : commandApi.getMagicCorrelation(null, scope.accountId, scope.projectId, scope.filter);
    load.then(
      (answer) => {
        if (gen !== scopeGen.current) return;
        inFlight.current.delete(kind);
        setMatrices((m) => ({ ...m, [kind]: answer ?? {} }));
      },
      (e: unknown) => {
        if (gen !== scopeGen.current) return;
        inFlight.current.delete(kind);
        setViewError(errorText(e));
      },
    );
    // The scope's members are read through scopeText.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [view, engineReady, scopeText, groups.length, matrices, retry]);

  const choose = (id: MagicView) => {
    setViewError(null);
    setView(id);
    setRetry((n) => n + 1);
  };

  const runCompare = () => {
    if (!scope.hasScope || selection.length < 2) return;
    const mine = ++compareCounter.current;
    setComparing(true);
    setViewError(null);
    setView("compare");
    commandApi
      .getMagicCompare(
        selection,
        scope.accountId,
        scope.projectId,
        scope.filter,
        basis.initialBalance,
      )
      .then(
        (answer) => {
          if (mine !== compareCounter.current) return;
          setCompare(answer);
          setComparing(false);
        },
        (e: unknown) => {
          if (mine !== compareCounter.current) return;
          const text = errorText(e);
          setViewError(text);
          toast.error(t("magic.toast_compare_failed", { err: text }));
          setComparing(false);
        },
      );
  };

  const openEditor = (magic: number) => {
    const rec = aliases.get(magic);
    setEditor({
      magic,
      alias: rec?.alias ?? "",
      color: rec?.color || paletteColor(magic),
    });
  };
  const save = async () => {
    if (!editor || !accountId) return;
    try {
      await commandApi.upsertMagicAlias(accountId, editor.magic, editor.alias, editor.color);
      await reloadAliases(accountId);
      setEditor(null);
      toast.success(t("magic.toast_alias_saved"));
    } catch (e) {
      toast.error(t("magic.toast_alias_save_failed", { err: errorText(e) }));
    }
  };
  const remove = async () => {
    if (!editor || !accountId) return;
    try {
      await commandApi.deleteMagicAlias(accountId, editor.magic);
      await reloadAliases(accountId);
      setEditor(null);
      toast.success(t("magic.toast_alias_deleted"));
    } catch (e) {
      toast.error(t("magic.toast_alias_del_failed", { err: errorText(e) }));
    }
  };

  const body = (list: GroupRow[]) => {
    if (view === "list")
      return (
        <ListView
          groups={list}
          aliases={aliases}
          selection={selection}
          onToggle={(m) => setSelection((s) => toggleSelection(s, m))}
          canEdit={Boolean(accountId)}
          onEdit={openEditor}
          onCompare={runCompare}
        />
      );
    if (view === "compare")
      return (
        <CompareView
          result={compare}
          loading={comparing}
          selected={selection.length}
          aliases={aliases}
        />
      );
    const data = matrices[view];
    if (data === undefined)
      return (
        <LoadingState
          text={t(
            view === "symbol"
              ? "magic.symbol_loading"
              : view === "session"
                ? "magic.session_loading"
                : "magic.corr_loading",
          )}
        />
      );
    if (view === "correlation") return <CorrelationTable result={data} aliases={aliases} />;
    return <MatrixTable result={data} kind={view} aliases={aliases} />;
  };

  return (
    <AnalysisPageFrame<GroupRow[]>
      scope={scope}
      resource={groupsRes}
      chrome="always"
      testId="magic-page"
      // The page's box stands around the no-selection state too.
      noScope={{
        view: (
          <div data-testid="magic-page">
            <NoAccountState description={t("magic.no_account")} />
          </div>
        ),
      }}
      quality={{ basis: wiring.basis, items: [quality(scope.isProject, t)] }}
      refresh
      loadingText={t("magic.loading")}
      errorTitle={t("magic.load_failed")}
      isEmpty={(d) => d.length === 0}
      emptyTitle={t("magic.empty_title")}
      emptyDescription={t("magic.empty_desc")}
      before={
        <div className="flex flex-wrap items-center justify-between gap-2">
          <div className="flex flex-wrap gap-1" role="tablist">
            {TABS.map((tab) => {
              const disabled = tab.id === "compare" && selection.length < 2;
              const label =
                tab.id === "compare" && selection.length > 0
                  ? `${t(tab.key)} (${selection.length})`
                  : t(tab.key);
              return (
                <Button
                  key={tab.id}
                  role="tab"
                  aria-selected={view === tab.id}
                  size="sm"
                  variant={view === tab.id ? "default" : "outline"}
                  disabled={disabled}
                  onClick={() => choose(tab.id)}
                  data-testid={`magic-tab-${tab.id}`}
                >
                  {label}
                </Button>
              );
            })}
          </div>
          <div className="text-xs text-text-muted" data-testid="magic-summary">
            {t("magic.summary", { n: groups.length })}{" "}
            <span className="font-mono text-text-primary">{totalNet(groups)}</span>
          </div>
        </div>
      }
      after={
        <AliasEditor
          editor={editor}
          record={editor ? aliases.get(editor.magic) : undefined}
          setEditor={setEditor}
          onSave={() => void save()}
          onDelete={() => void remove()}
        />
      }
    >
      {(list) => (
        <div className="space-y-3">
          {onlyMagicZero(list) ? (
            <p
              className="rounded border border-border-subtle bg-bg-elevated px-3 py-2 text-xs text-text-muted"
              data-testid="magic-zero-note"
            >
              {t("magic.magic0_note")}
            </p>
          ) : null}
          {viewError ? (
            <div
              className="rounded border border-danger/40 bg-danger/10 px-3 py-2 text-xs text-danger"
              role="alert"
              data-testid="magic-view-error"
            >
              {t("magic.tab_load_failed", { err: viewError })}
            </div>
          ) : null}
          {body(list)}
        </div>
      )}
    </AnalysisPageFrame>
  );
}

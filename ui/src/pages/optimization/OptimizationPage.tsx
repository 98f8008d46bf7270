// The optimisation results page: the strategy tester's parameter sweeps that the engine keeps,
// and three analyses of one of them. It does not depend on the account or project selection.
import { useCallback, useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { recordOf, type Rec } from "../../api/decode/shape";
import {
  AnalysisLadder,
  AnalysisNotice,
  Button,
  ErrorState,
  GlossaryTerm,
  KpiCard,
} from "../../components/analysis";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { firstPath, openFileDialog, pickLocalFile, uploadFile } from "../../shell/dialog";
import { useEngineReady } from "../../stores/appStore";
import { ScatterChart, SurfaceTable } from "./OptimizationCharts";
import {
  canAnalyse,
  correlationText,
  kpisText,
  messageOr,
  normaliseScatter,
  optimizationText,
  optFiles,
  overfitCards,
  paramsText,
  plateauView,
  ratingView,
  startChoice,
  type Choice,
  type OptFile,
  type Scatter,
} from "./optimizationModel";

const k = "optimization.";
const ACCEPT = ".csv,.xlsx,.xls";
const INPUT =
  "kv-input rounded border border-border-default bg-bg-surface px-2 py-1 text-sm text-text-primary";

type Busy = "files" | "import" | "delete" | "scatter" | "plateau" | "overfitting" | null;

/** The path of the file the user picks: the window's dialog, else the page's own picker. */
async function pickFile(): Promise<string | null> {
  try {
    return firstPath(
      await openFileDialog({
        filters: [{ name: "CSV/Excel", extensions: ["csv", "xlsx", "xls"] }],
        multiple: false,
      }),
    );
  } catch {
    // In a browser there is no native dialog: the page's own picker then uploads the file.
    const file = await pickLocalFile(ACCEPT);
    return file ? uploadFile(file) : null;
  }
}

// A parameter column of the file, with an empty first entry.
function ParamSelect(props: {
  field: "param_x" | "param_y";
  blank: string;
  columns: string[];
  value: string;
  onChange: (v: string) => void;
}) {
  return (
    <label className="flex flex-col gap-1 text-xs">
      <span className="text-text-muted">{t(`${k}${props.field}`)}</span>
      <select
        className={INPUT}
        data-field={props.field}
        value={props.value}
        onChange={(e) => props.onChange(e.target.value)}
      >
        <option value="">{props.blank}</option>
        {props.columns.map((p) => (
          <option key={p} value={p}>
            {p}
          </option>
        ))}
      </select>
    </label>
  );
}

function ScatterBlock({ s }: { s: Scatter }) {
  if (!s.available)
    return (
      <div className="rounded border border-danger/40 bg-danger/5 p-3 text-xs text-danger">
        {optimizationText(s.message ?? t(`${k}scatter_failed`))}
      </div>
    );
  return (
    <section className="kv-card space-y-2 p-4" data-testid="optimization-scatter-block">
      <h3 className="text-sm font-semibold">
        {t(`${k}scatter_title`, {
          kind: t(s.surface ? `${k}scatter_surface` : `${k}scatter_points`),
        })}{" "}
        <span className="font-normal text-text-muted">
          ({s.paramX}
          {s.paramY ? ` × ${s.paramY}` : ""} → {s.kpiField})
        </span>
      </h3>
      <p className="text-xs text-text-muted">{t(`${k}scatter_body`)}</p>
      {s.surface ? <SurfaceTable s={s} /> : <ScatterChart s={s} />}
    </section>
  );
}

function PlateauBlock({ r }: { r: Rec }) {
  if (r.available !== true)
    return (
      <div className="rounded border border-warning/40 bg-warning/5 p-3 text-xs text-warning">
        {optimizationText(messageOr(r, t(`${k}plateau_unavailable`)))}
      </div>
    );
  const v = plateauView(r);
  return (
    <section className="kv-card space-y-3 p-4" data-testid="optimization-plateau">
      <h3 className="text-sm font-semibold">{t(`${k}plateau_title`, { pct: v.topPct })}</h3>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <div data-kpi="best">
          <KpiCard label={t(`${k}kpi_best`)} value={v.best} tone="good" size="sm" />
        </div>
        <div data-kpi="threshold">
          <KpiCard label={t(`${k}kpi_threshold`)} value={v.threshold} size="sm" />
        </div>
        <div data-kpi="match">
          <KpiCard label={t(`${k}kpi_match`)} value={v.match} size="sm" />
        </div>
        <div data-kpi="ratio">
          <KpiCard label={t(`${k}kpi_ratio`)} value={v.ratio} size="sm" />
        </div>
      </div>
      <p className="rounded bg-indigo-500/10 p-2 text-xs">{t(`${k}plateau_reference_note`)}</p>
      <p className="text-xs text-text-muted">{t(`${k}plateau_note`, { pct: v.topPct })}</p>
      <div className="grid gap-2 md:grid-cols-3">
        {v.params.map((p) => (
          <div
            key={p.name}
            className="rounded border border-border-subtle p-2 text-xs"
            data-param={p.name}
          >
            <div className="font-semibold">{p.name}</div>
            <div>
              {t(`${k}recommend`)}
              <b className="font-mono">{p.center}</b>
            </div>
            <div className="text-text-muted">{t(`${k}interval`, { p25: p.p25, p75: p.p75 })}</div>
          </div>
        ))}
      </div>
    </section>
  );
}

function OverfittingBlock({ r }: { r: Rec }) {
  if (r.available !== true)
    return (
      <div className="rounded border border-warning/40 bg-warning/5 p-3 text-xs text-warning">
        {optimizationText(messageOr(r, t(`${k}of_unavailable`)))}
      </div>
    );
  const rating = ratingView(r.rating, r.advice, t);
  return (
    <section className="kv-card space-y-3 p-4" data-testid="optimization-overfitting">
      <h3 className="text-sm font-semibold">{t(`${k}term_overfitting`)}</h3>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        {overfitCards(r, t).map((c) => (
          <div key={c.id} data-kpi={c.id}>
            <KpiCard label={c.label} value={c.value} tone={c.tone} hint={c.hint} size="sm" />
          </div>
        ))}
      </div>
      <p className="text-sm">
        {t(`${k}of_rating`)}
        <span className={`font-semibold ${rating.className}`} data-testid="optimization-rating">
          {rating.label}
        </span>
      </p>
      <p className="text-xs text-text-muted">{t(`${k}of_deg_note`)}</p>
      <p className="text-xs text-text-muted">
        {t(`${k}of_corr_note`, { corr: correlationText(r) })}
      </p>
      {rating.advice ? <p className="text-xs">{optimizationText(rating.advice)}</p> : null}
      <p className="text-xs text-text-muted">{t(`${k}of_method_note`)}</p>
    </section>
  );
}

export function OptimizationPage() {
  const ready = useEngineReady();
  const [files, setFiles] = useState<OptFile[]>([]);
  const [selected, setSelected] = useState<OptFile | null>(null);
  const [choice, setChoice] = useState<Choice>({ paramX: "", paramY: "", kpiField: "profit" });
  const [scatter, setScatter] = useState<Scatter | null>(null);
  const [plateau, setPlateau] = useState<Rec | null>(null);
  const [overfitting, setOverfitting] = useState<Rec | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState<Busy>("files");
  const listing = useRef(0);
  const mounted = useRef(true);
  useEffect(
    () => () => {
      mounted.current = false;
      listing.current++;
    },
    [],
  );

  const list = useCallback(async () => {
    const id = ++listing.current;
    const current = () => mounted.current && listing.current === id;
    setBusy("files");
    setError(null);
    try {
      const answer = await commandApi.listOptimizationFiles();
      if (current()) setFiles(optFiles(answer));
    } catch (e) {
      if (current()) {
        setFiles([]);
        setError(errorText(e));
      }
    } finally {
      if (current()) setBusy(null);
    }
  }, []);

  useEffect(() => {
    if (!ready) {
      // A listing in flight is stale once the engine is gone.
      listing.current++;
      setBusy(null);
      setError(null);
      return;
    }
    void list();
  }, [ready, list]);

  const disabled = busy !== null || !ready;

  const clearResults = () => {
    setScatter(null);
    setPlateau(null);
    setOverfitting(null);
  };

  const importFile = async () => {
    let path: string | null;
    try {
      path = await pickFile();
    } catch (e) {
      setError(errorText(e));
      return;
    }
    if (!path) return;
    setBusy("import");
    setError(null);
    try {
      const answer = recordOf(await commandApi.loadOptimizationFile(path));
      if (answer.available === true) {
        const n = typeof answer.n_rows === "number" ? answer.n_rows : 0;
        toast.success(t(`${k}imported`, { n }));
        setBusy(null);
        await list();
        return;
      }
      setError(optimizationText(messageOr(answer, t(`${k}import_invalid`))));
    } catch (e) {
      const text = errorText(e);
      setError(text);
      toast.error(t(`${k}import_failed`, { err: text }));
    }
    setBusy(null);
  };

  const choose = (f: OptFile) => {
    setSelected(f);
    setChoice(startChoice(f));
    clearResults();
    setError(null);
  };

  const remove = async (f: OptFile) => {
    setBusy("delete");
    setError(null);
    try {
      await commandApi.deleteOptimizationFile(f.id);
      if (selected?.id === f.id) {
        setSelected(null);
        clearResults();
      }
      setBusy(null);
      await list();
      return;
    } catch (e) {
      const text = errorText(e);
      setError(text);
      toast.error(t(`${k}delete_failed`, { err: text }));
    }
    setBusy(null);
  };

  // One analysis of the chosen file: its answer replaces that block, a failure clears it.
  const analyse = async <T,>(
    which: Exclude<Busy, null>,
    call: (f: OptFile) => Promise<unknown>,
    keep: (v: T | null) => void,
    shape: (raw: unknown) => T,
  ) => {
    if (!selected) return;
    setBusy(which);
    setError(null);
    try {
      const raw = await call(selected);
      if (mounted.current) keep(shape(raw));
    } catch (e) {
      if (mounted.current) {
        keep(null);
        setError(errorText(e));
      }
    }
    if (mounted.current) setBusy(null);
  };

  const paramY = choice.paramY === "" ? undefined : choice.paramY;
  const runScatter = () =>
    analyse(
      "scatter",
      (f) => commandApi.getOptimizationScatter(f.filePath, choice.paramX, paramY, choice.kpiField),
      setScatter,
      normaliseScatter,
    );
  const runPlateau = () =>
    analyse(
      "plateau",
      (f) =>
        commandApi.detectOptimizationPlateau(
          f.filePath,
          choice.paramX,
          paramY,
          choice.kpiField,
          20,
        ),
      setPlateau,
      recordOf,
    );
  const runOverfitting = () =>
    analyse(
      "overfitting",
      (f) => commandApi.computeOverfittingScore(f.filePath, "profit_is", "profit_oos"),
      setOverfitting,
      recordOf,
    );

  return (
    <div className="space-y-4" data-testid="optimization-page">
      <div className="flex justify-end">
        <Button onClick={importFile} disabled={disabled} data-testid="optimization-import">
          {t(busy === "import" ? `${k}importing` : `${k}import`)}
        </Button>
      </div>
      <AnalysisNotice tone="warn" title={t(`${k}notice_title`)}>
        {t(`${k}notice_p1`)}
        <GlossaryTerm slug="kpi">{t(`${k}term_kpi`)}</GlossaryTerm>
        {t(`${k}notice_p2`)}
      </AnalysisNotice>
      {error ? (
        <ErrorState
          height={180}
          title={t(`${k}failed`)}
          description={error}
          action={
            <Button
              size="sm"
              variant="outline"
              disabled={busy !== null}
              onClick={() => void list()}
            >
              {t(`${k}reload`)}
            </Button>
          }
        />
      ) : null}
      {/* The listing's own steps: a failure of any step shows above, with the list kept. */}
      <AnalysisLadder<OptFile[]>
        resource={{ data: files }}
        pending={busy === "files"}
        loadingText={t(`${k}loading_files`)}
        heights={{ loading: 180 }}
        isEmpty={(list) => list.length === 0}
        emptyView={
          <div
            className="rounded-lg border border-dashed border-border-default p-6 text-center text-xs"
            data-testid="optimization-no-files"
          >
            <div className="font-semibold">{t(`${k}no_files`)}</div>
            <div className="text-text-muted">{t(`${k}no_files_hint`)}</div>
          </div>
        }
      >
        {(list) => (
          <div className="kv-card overflow-x-auto p-2">
            <table className="w-full text-xs" data-testid="optimization-files">
              <thead className="text-text-muted">
                <tr>
                  <th className="px-2 py-1 text-left font-normal">{t(`${k}col_filename`)}</th>
                  <th className="px-2 py-1 text-right font-normal">{t(`${k}col_rows`)}</th>
                  <th className="px-2 py-1 text-left font-normal">{t(`${k}col_params`)}</th>
                  <th className="px-2 py-1 text-left font-normal">{t(`${k}col_kpis`)}</th>
                  <th />
                </tr>
              </thead>
              <tbody>
                {list.map((f) => (
                  <tr
                    key={f.id}
                    data-file={f.id}
                    className={`border-t border-border-subtle ${
                      selected?.id === f.id ? "bg-indigo-500/10" : ""
                    }`}
                  >
                    <td className="px-2 py-1">{f.name}</td>
                    <td className="px-2 py-1 text-right font-mono">{f.nRows ?? "—"}</td>
                    <td className="px-2 py-1">{paramsText(f)}</td>
                    <td className="px-2 py-1">{kpisText(f)}</td>
                    <td className="space-x-1 px-2 py-1 text-right whitespace-nowrap">
                      <Button
                        size="sm"
                        variant="outline"
                        disabled={disabled}
                        onClick={() => choose(f)}
                      >
                        {t(`${k}analyze`)}
                      </Button>
                      <Button
                        size="sm"
                        variant="ghost"
                        disabled={disabled}
                        onClick={() => void remove(f)}
                      >
                        {t(`${k}delete`)}
                      </Button>
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </AnalysisLadder>
      {selected ? (
        <section className="kv-card space-y-3 p-4" data-testid="optimization-panel">
          <h3 className="text-sm font-semibold">{t(`${k}analysis_of`, { name: selected.name })}</h3>
          <div className="grid gap-3 md:grid-cols-3">
            <ParamSelect
              field="param_x"
              blank={t(`${k}select_ph`)}
              columns={selected.paramColumns}
              value={choice.paramX}
              onChange={(v) => setChoice((c) => ({ ...c, paramX: v }))}
            />
            <ParamSelect
              field="param_y"
              blank={t(`${k}none_ph`)}
              columns={selected.paramColumns}
              value={choice.paramY}
              onChange={(v) => setChoice((c) => ({ ...c, paramY: v }))}
            />
            <label className="flex flex-col gap-1 text-xs">
              <span className="text-text-muted">{t(`${k}kpi_field`)}</span>
              {selected.kpiColumns.length > 0 ? (
                <select
                  className={INPUT}
                  data-field="kpi_field"
                  value={choice.kpiField}
                  onChange={(e) => setChoice((c) => ({ ...c, kpiField: e.target.value }))}
                >
                  {selected.kpiColumns.map(([key, col]) => (
                    <option key={key} value={key}>
                      {t(`${k}kpi_option`, { key, col })}
                    </option>
                  ))}
                </select>
              ) : (
                <input
                  className={INPUT}
                  data-field="kpi_field"
                  maxLength={200}
                  placeholder={t(`${k}kpi_field_ph`)}
                  value={choice.kpiField}
                  onChange={(e) => setChoice((c) => ({ ...c, kpiField: e.target.value }))}
                />
              )}
            </label>
          </div>
          <div className="flex flex-wrap gap-2">
            <Button
              size="sm"
              data-testid="optimization-run-scatter"
              disabled={disabled || !canAnalyse(choice)}
              onClick={() => void runScatter()}
            >
              {t(busy === "scatter" ? `${k}generating` : `${k}btn_scatter`)}
            </Button>
            <Button
              size="sm"
              data-testid="optimization-run-plateau"
              disabled={disabled || !canAnalyse(choice)}
              onClick={() => void runPlateau()}
            >
              {t(busy === "plateau" ? `${k}detecting` : `${k}btn_plateau`)}
            </Button>
            <Button
              size="sm"
              data-testid="optimization-run-overfitting"
              disabled={disabled}
              onClick={() => void runOverfitting()}
            >
              {t(busy === "overfitting" ? `${k}checking` : `${k}btn_overfitting`)}
            </Button>
          </div>
          {scatter ? <ScatterBlock s={scatter} /> : null}
          {plateau ? <PlateauBlock r={plateau} /> : null}
          {overfitting ? <OverfittingBlock r={overfitting} /> : null}
        </section>
      ) : null}
    </div>
  );
}

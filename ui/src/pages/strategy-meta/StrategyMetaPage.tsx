// The strategy health check: five statistical diagnostics of the selection from one summary
// call (late-period decay, rolling stability trend, rule clues, conflicts between EAs and the
// fingerprint similarity of strategy groups). Each card shows its own lack of data.
import type { ReactNode } from "react";
import {
  Activity,
  AlertTriangle,
  Fingerprint,
  HeartPulse,
  Microscope,
  Network,
  RefreshCw,
} from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { isRecord, type Rec } from "../../api/decode/shape";
import {
  AnalysisNotice,
  AnalysisPageFrame,
  Button,
  StateDisplay,
  useAnalysisResource,
} from "../../components/analysis";
import { t } from "../../i18n";
import { useAnalysisBasis } from "../../stores/analysisBasis";
import { useAnalysisScope } from "../../stores/analysisScope";
import { qualityBasis } from "../qualityBasis";
import {
  conflictRows,
  conflictTiles,
  decayHeadline,
  engineText,
  groupsCaption,
  groupTiles,
  hints,
  historyBars,
  insufficientText,
  lifespanTiles,
  memberOf,
  pboTiles,
  qualityItem,
  riskTone,
  similarityMatrix,
  suspiciousPairs,
  type CellShade,
  type MemberName,
  type MetricTile,
  type Tone,
} from "./strategyMetaModel";

const k = "strategy_meta.";
const STATE_HEIGHT = 400;

const TONE_TEXT: Record<Tone, string> = {
  success: "text-success",
  warning: "text-warning",
  danger: "text-danger",
  neutral: "",
};

const PILL: Record<Tone, string> = {
  success: "bg-success/15 text-success",
  warning: "bg-warning/15 text-warning",
  danger: "bg-danger/15 text-danger",
  neutral: "bg-bg-elevated text-text-secondary",
};

const SHADE: Record<CellShade, string> = {
  base: "bg-bg-surface",
  strong: "bg-warning/40",
  light: "bg-warning/15",
  neutral: "bg-bg-elevated",
};

function Tiles({ tiles, cols = "grid-cols-2" }: { tiles: MetricTile[]; cols?: string }) {
  return (
    <div className={`grid gap-2 ${cols}`}>
      {tiles.map((tile) => (
        <div key={tile.id} className="rounded border border-border-subtle p-2" data-tile={tile.id}>
          <div className="text-[11px] text-text-muted">{tile.label}</div>
          <div className={`font-mono text-sm ${tile.tone ? TONE_TEXT[tile.tone] : ""}`} data-value>
            {tile.value}
          </div>
        </div>
      ))}
    </div>
  );
}

const WarnBox = ({ children }: { children: ReactNode }) => (
  <div className="rounded border border-warning/40 bg-warning/10 p-2 text-xs">{children}</div>
);

const Para = ({ children }: { children: ReactNode }) =>
  children ? <p className="text-xs text-text-secondary">{children}</p> : null;

/** A diagnostic card: its icon and title, then the body or the dashed lack-of-data box. */
function Card({
  name,
  result,
  icon,
  title,
  className = "",
  children,
}: {
  name: MemberName;
  result: Rec;
  icon: ReactNode;
  title: string;
  className?: string;
  children: (member: Rec) => ReactNode;
}) {
  const member = memberOf(result, name);
  return (
    <section className={`kv-card space-y-3 p-4 ${className}`} data-testid={`meta-${name}`}>
      <h3 className="flex items-center gap-2 text-sm font-semibold">
        {icon}
        {title}
      </h3>
      {member.available === true ? (
        children(member)
      ) : (
        <div
          className="rounded border border-dashed border-border-default p-4 text-center text-xs text-text-muted"
          data-testid="meta-insufficient"
        >
          {insufficientText(member, t)}
        </div>
      )}
    </section>
  );
}

function Decay({ pbo }: { pbo: Rec }) {
  const tone = riskTone(pbo.risk_level);
  const verdict = engineText(pbo.verdict, t);
  const advice = engineText(pbo.advice, t);
  const note = engineText(pbo.method_note, t);
  return (
    <>
      <div className="flex items-center justify-between rounded bg-bg-elevated p-3">
        <div>
          <div className="text-[11px] text-text-muted">{t(`${k}pbo_risk_estimate`)}</div>
          <div className="font-mono text-3xl font-bold" data-testid="meta-decay-headline">
            {decayHeadline(pbo)}
          </div>
        </div>
        {verdict ? (
          <span
            className={`rounded-full px-2 py-0.5 text-xs ${tone ? PILL[tone] : ""}`}
            data-testid="meta-decay-verdict"
          >
            {verdict}
          </span>
        ) : null}
      </div>
      <Tiles tiles={pboTiles(pbo, t)} />
      <Para>{advice}</Para>
      {note ? <WarnBox>{note}</WarnBox> : null}
    </>
  );
}

function Stability({ life }: { life: Rec }) {
  const bars = historyBars(life);
  const verdict = engineText(life.verdict, t);
  const advice = engineText(life.advice, t);
  const disclaimer = engineText(life.forecast_disclaimer, t);
  return (
    <>
      <Tiles tiles={lifespanTiles(life, t)} />
      {bars.length > 0 ? (
        <div className="space-y-1">
          <div className="text-[11px] text-text-muted">
            {t(`${k}lifespan_history`, { n: bars.length })}
          </div>
          <div className="flex h-12 items-end gap-px" data-testid="meta-history">
            {bars.map((b, i) => (
              <div
                key={i}
                className={`min-w-[2px] flex-1 ${b.positive ? "bg-success" : "bg-danger"}`}
                style={{ height: `${b.heightPct}%` }}
                title={b.title}
              />
            ))}
          </div>
        </div>
      ) : null}
      {verdict ? <p className="text-sm font-semibold">{verdict}</p> : null}
      <Para>{advice}</Para>
      {disclaimer ? <WarnBox>{disclaimer}</WarnBox> : null}
    </>
  );
}

function Rules({ rule }: { rule: Rec }) {
  const list = hints(rule);
  return (
    <>
      {list.length > 0 ? (
        <ul className="space-y-1 text-xs" data-testid="meta-hints">
          {list.map((h, i) => (
            <li key={i} className="flex gap-2">
              <span className="text-text-muted">•</span>
              <span>{h}</span>
            </li>
          ))}
        </ul>
      ) : (
        <div className="rounded border border-dashed border-border-default p-3 text-xs text-text-muted">
          {t(`${k}rule_empty`)}
        </div>
      )}
      <p className="text-[11px] text-text-muted">{t(`${k}rule_note`)}</p>
    </>
  );
}

function Conflicts({ c }: { c: Rec }) {
  const rows = conflictRows(c, t);
  return (
    <>
      <Tiles tiles={conflictTiles(c, t)} />
      {rows.length > 0 ? (
        <div className="space-y-1" data-testid="meta-conflicts">
          {rows.map((r, i) => (
            <div
              key={i}
              className="flex flex-wrap items-center justify-between gap-2 rounded border border-warning/40 bg-warning/10 p-2 text-xs"
            >
              <span className="font-mono">{r.pair}</span>
              <span className="flex-1">{r.verdict}</span>
              <span className="font-mono">{r.correlation}</span>
            </div>
          ))}
        </div>
      ) : (
        <div className="rounded border border-success/40 bg-success/10 p-2 text-xs text-success">
          {t(`${k}conflicts_none`)}
        </div>
      )}
    </>
  );
}

function FingerprintBody({ fp }: { fp: Rec }) {
  const pairs = suspiciousPairs(fp, t);
  const matrix = similarityMatrix(fp);
  const groups = groupTiles(fp, t);
  return (
    <>
      {pairs.length > 0 ? (
        <div className="space-y-1 rounded border border-warning/40 bg-warning/10 p-3 text-xs">
          <div className="flex items-center gap-1 font-semibold">
            <AlertTriangle className="h-4 w-4 text-warning" />
            {t(`${k}fingerprint_suspicious`, { n: pairs.length })}
          </div>
          {pairs.map((p, i) => (
            <div key={i} className="flex flex-wrap gap-2" data-testid="meta-pair">
              <span className="font-mono">{p.pair}</span>
              <span className="flex-1">{p.verdict}</span>
              <span className="font-mono">{p.similarity}</span>
            </div>
          ))}
        </div>
      ) : null}
      {matrix ? (
        <div className="overflow-x-auto">
          <table className="text-xs" data-testid="meta-matrix">
            <thead>
              <tr>
                <th className="p-1" />
                {matrix.keys.map((key) => (
                  <th key={key} className="p-1 font-mono font-normal text-text-muted">
                    #{key}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {matrix.rows.map((row, i) => (
                <tr key={i} data-row={row.key}>
                  <th className="p-1 text-left font-mono font-normal text-text-muted">
                    #{row.key}
                  </th>
                  {row.cells.map((c, j) => (
                    <td
                      key={j}
                      className={`p-1 text-center font-mono ${SHADE[c.shade]}`}
                      data-shade={c.shade}
                    >
                      {c.text}
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      ) : null}
      {groups.length > 0 ? (
        <div className="space-y-2">
          <div className="text-[11px] text-text-muted">{groupsCaption(fp, t)}</div>
          <div
            className="grid grid-cols-2 gap-2 sm:grid-cols-3 lg:grid-cols-4"
            data-testid="meta-groups"
          >
            {groups.map((g, i) => (
              <div key={i} className="rounded border border-border-subtle p-2 text-xs">
                <div className="font-mono">{g.key}</div>
                <div className="text-text-muted">{g.trades}</div>
              </div>
            ))}
          </div>
        </div>
      ) : null}
    </>
  );
}

function Summary({ result, reload }: { result: Rec; reload: () => void }) {
  return (
    <div className="space-y-4" data-testid="meta-result">
      <div className="flex items-center justify-between gap-3">
        <div className="flex items-center gap-3">
          <div className="rounded-lg bg-violet-500/15 p-2">
            <Microscope className="h-5 w-5 text-violet-500" />
          </div>
          <div>
            <h2 className="text-base font-semibold">{t(`${k}header_title`)}</h2>
            <p className="text-xs text-text-muted">{t(`${k}header_subtitle`)}</p>
          </div>
        </div>
        <Button variant="outline" size="sm" onClick={reload} data-testid="meta-reanalyze">
          <RefreshCw className="mr-1 h-4 w-4" />
          {t(`${k}reanalyze`)}
        </Button>
      </div>
      <AnalysisNotice tone="warn" title={t(`${k}notice_title`)}>
        {t(`${k}notice_body`)}
      </AnalysisNotice>
      <div className="grid gap-4 2xl:grid-cols-2">
        <Card
          name="pbo"
          result={result}
          icon={<Activity className="h-4 w-4 text-amber-500" />}
          title={t(`${k}pbo_title`)}
        >
          {(m) => <Decay pbo={m} />}
        </Card>
        <Card
          name="lifespan"
          result={result}
          icon={<HeartPulse className="h-4 w-4 text-rose-500" />}
          title={t(`${k}lifespan_title`)}
        >
          {(m) => <Stability life={m} />}
        </Card>
        <Card
          name="rule_inference"
          result={result}
          icon={<Microscope className="h-4 w-4 text-blue-500" />}
          title={t(`${k}rule_title`)}
        >
          {(m) => <Rules rule={m} />}
        </Card>
        <Card
          name="ea_conflicts"
          result={result}
          icon={<Network className="h-4 w-4 text-orange-500" />}
          title={t(`${k}conflicts_title`)}
        >
          {(m) => <Conflicts c={m} />}
        </Card>
      </div>
      <Card
        name="fingerprint_by_magic"
        result={result}
        icon={<Fingerprint className="h-4 w-4 text-violet-500" />}
        title={t(`${k}fingerprint_title`)}
      >
        {(m) => <FingerprintBody fp={m} />}
      </Card>
    </div>
  );
}

// The engine's answer, or null when it sent no object: a settled load either way.
interface Loaded {
  reply: Rec | null;
}

export function StrategyMetaPage() {
  const scope = useAnalysisScope();
  const basis = useAnalysisBasis();
  const resource = useAnalysisResource<Loaded>("strategy-meta", async (s) => {
    const answer: unknown = await commandApi.strategyMetaSummary(
      s.accountId,
      s.projectId,
      s.filter,
    );
    return { reply: isRecord(answer) ? answer : null };
  });
  return (
    <AnalysisPageFrame<Loaded>
      scope={scope}
      resource={resource}
      refresh
      noScope={{
        view: (
          <StateDisplay
            variant="no-account"
            icon={<Microscope className="h-5 w-5" />}
            title={t(`${k}empty_no_scope_title`)}
            description={t(`${k}empty_no_scope_hint`)}
            height={STATE_HEIGHT}
          />
        ),
      }}
      quality={{ basis: qualityBasis(basis), items: (d) => [qualityItem(d?.reply ?? null, t)] }}
      heights={{ loading: STATE_HEIGHT, error: STATE_HEIGHT, empty: STATE_HEIGHT }}
      loadingText={t(`${k}loading`)}
      errorTitle={t(`${k}load_fail_title`)}
      isEmpty={(d) => d.reply === null}
      emptyTitle={t(`${k}insufficient_title`)}
      emptyDescription={t(`${k}insufficient_hint`)}
      testId="strategy-meta-page"
    >
      {(d) => (d.reply ? <Summary result={d.reply} reload={resource.reload} /> : null)}
    </AnalysisPageFrame>
  );
}

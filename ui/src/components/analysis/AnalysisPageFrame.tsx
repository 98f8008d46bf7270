// The frame of an analysis page: no selection → loading → error → empty → result, with the
// quality bar and the background-refresh indicator. Pages give their texts and draw the result.
import type { ReactNode } from "react";
import { AnalysisQualityBar } from "./AnalysisQualityBar";
import { InstantRefreshIndicator } from "./InstantRefreshIndicator";
import { EmptyState, ErrorState, LoadingState, NoAccountState, StateDisplay } from "./StateDisplay";
import type { AnalysisBasisView, AnalysisScopeView, QualityItem } from "./types";

/** What the frame reads of a page's result: the fields of the analysis resource it needs. */
export interface FrameResource<T> {
  data: T | null | undefined;
  error?: string | null;
  refreshing?: boolean;
  remoteError?: string | null;
}

export type LadderStep = "loading" | "error" | "empty" | "result";

/**
 * Which step a result is at. Data on screen wins over an error (a failed refresh keeps the older
 * result); with no data an error shows, else the load is still running. A page whose loader says
 * itself when it is busy passes `pending`: then a settled load shows its error, and no data means
 * empty.
 */
export function ladderStep<T>(
  resource: FrameResource<T>,
  isEmpty?: (data: T) => boolean,
  pending?: boolean,
): LadderStep {
  const { data, error } = resource;
  const none = data === null || data === undefined;
  if (pending !== undefined) {
    if (pending) return "loading";
    if (error) return "error";
    if (none) return "empty";
  } else if (none) {
    return error ? "error" : "loading";
  }
  return isEmpty?.(data as T) ? "empty" : "result";
}

export interface StateHeights {
  noScope?: number;
  loading?: number;
  error?: number;
  empty?: number;
}

export interface AnalysisLadderProps<T> {
  resource: FrameResource<T>;
  /** Set by loaders that report their own busy state; see `ladderStep`. */
  pending?: boolean;
  loadingText?: ReactNode;
  /** In place of the loading state (skeletons shaped like the result). */
  loadingView?: ReactNode;
  /** The standard error title unless given (a ladder whose load cannot fail leaves it). */
  errorTitle?: ReactNode;
  /** A control under the error (a button that runs the work again). */
  errorAction?: ReactNode;
  isEmpty?: (data: T) => boolean;
  emptyTitle?: ReactNode;
  emptyDescription?: ReactNode;
  /** A control under the empty state's text (a button that loads what is missing). */
  emptyAction?: ReactNode;
  /** In place of the empty state, for a page whose empty view is its own. */
  emptyView?: ReactNode;
  heights?: StateHeights;
  children: (data: T) => ReactNode;
}

/** The loading → error → empty → result steps alone, for a result drawn inside a card. */
export function AnalysisLadder<T>(props: AnalysisLadderProps<T>) {
  const { resource, heights = {} } = props;
  const step = ladderStep(resource, props.isEmpty, props.pending);
  if (step === "loading")
    return props.loadingView !== undefined ? (
      <>{props.loadingView}</>
    ) : (
      <LoadingState text={props.loadingText} height={heights.loading} />
    );
  if (step === "error")
    return (
      <ErrorState
        title={props.errorTitle}
        description={resource.error ?? undefined}
        action={props.errorAction}
        height={heights.error}
      />
    );
  if (step === "empty")
    return props.emptyView !== undefined ? (
      <>{props.emptyView}</>
    ) : (
      <EmptyState
        title={props.emptyTitle}
        description={props.emptyDescription}
        action={props.emptyAction}
        height={heights.empty}
      />
    );
  return <>{props.children(resource.data as T)}</>;
}

export interface FrameQuality<T> {
  basis: AnalysisBasisView;
  /** The page's own items; a function sees the result once there is one. */
  items?: readonly QualityItem[] | ((data: T | null) => readonly QualityItem[]);
}

/** What the frame shows in place of the result: the no-selection state or a step of the ladder. */
export type FrameStep = "no-scope" | LadderStep;

export interface AnalysisPageFrameProps<T> extends AnalysisLadderProps<T> {
  scope: AnalysisScopeView;
  /**
   * The no-selection state: a title replaces the standard one, a view replaces the whole state.
   * `within` says where it stands: alone (by default); "box", inside the page's box alone; or
   * "chrome", in place of the step under the quality bar and `before`, for a page whose controls
   * stay (idle) without a selection.
   */
  noScope?: {
    title?: ReactNode;
    description?: ReactNode;
    view?: ReactNode;
    within?: "box" | "chrome";
  };
  /**
   * False for a page that stands without a selection (it offers its own choice of accounts): it
   * has no no-selection step, and its own load says what is missing.
   */
  needsScope?: boolean;
  quality?: FrameQuality<T>;
  /** Show the background-refresh indicator (refreshing, or a failed refresh over shown data). */
  refresh?: boolean;
  /**
   * "always": the page's box, quality bar and `before` stand while loading, failing or empty, and
   * the step shows below them. "result": the steps stand alone and the box comes with the result.
   * "box": the page's box stands in every state, the no-selection one too, and the quality bar
   * and `before` come with the result.
   */
  chrome?: "always" | "result" | "box";
  /** Controls above the result that stay while it loads (field choices, a range picker). */
  before?: ReactNode;
  /**
   * Where the step stands in the page's own layout when the chrome stands with it (a column
   * beside a form, with what follows the result); the step alone when not given.
   */
  placeStep?: (view: ReactNode, step: FrameStep) => ReactNode;
  /** What stands below the result, shown wherever `before` is (saved marks, a dialog). */
  after?: ReactNode;
  /**
   * A failed run's notice beside the state that still stands, shown wherever `before` is: under
   * the step when there is no result (the empty state stays), above the result when one is kept.
   */
  failure?: ReactNode;
  testId?: string;
  className?: string;
}

function NoScopeView<T>({ noScope = {}, heights }: AnalysisPageFrameProps<T>) {
  if (noScope.view !== undefined) return <>{noScope.view}</>;
  if (noScope.title !== undefined)
    return (
      <StateDisplay
        variant="no-account"
        title={noScope.title}
        description={noScope.description}
        height={heights?.noScope}
      />
    );
  return <NoAccountState description={noScope.description} height={heights?.noScope} />;
}

export function AnalysisPageFrame<T>(props: AnalysisPageFrameProps<T>) {
  const { scope, resource, chrome = "result", className = "space-y-4" } = props;
  const scoped = scope.hasScope || props.needsScope === false;
  const step: FrameStep = scoped ? ladderStep(resource, props.isEmpty, props.pending) : "no-scope";
  const within = chrome === "box" ? "box" : props.noScope?.within;
  const inChrome = step === "no-scope" ? within === "chrome" : chrome === "always";
  if (!inChrome && step !== "result") {
    const view = step === "no-scope" ? <NoScopeView {...props} /> : <AnalysisLadder {...props} />;
    const boxed = step === "no-scope" ? within === "box" : chrome === "box";
    return boxed ? (
      <div className={className} data-testid={props.testId}>
        {view}
      </div>
    ) : (
      view
    );
  }
  const data = step === "result" ? (resource.data as T) : null;
  const q = props.quality;
  const items = typeof q?.items === "function" ? q.items(data) : q?.items;
  const ladder = step === "no-scope" ? <NoScopeView {...props} /> : <AnalysisLadder {...props} />;
  const failure = step === "no-scope" ? null : props.failure;
  const view =
    failure === undefined || failure === null ? (
      ladder
    ) : step === "result" ? (
      <>
        {failure}
        {ladder}
      </>
    ) : (
      <>
        {ladder}
        {failure}
      </>
    );
  return (
    <div className={className} data-testid={props.testId}>
      {q ? <AnalysisQualityBar scope={scope} basis={q.basis} items={items} /> : null}
      {props.refresh ? (
        <InstantRefreshIndicator
          refreshing={Boolean(resource.refreshing)}
          error={resource.remoteError ?? null}
          showError
        />
      ) : null}
      {props.before}
      {props.placeStep ? props.placeStep(view, step) : view}
      {props.after}
    </div>
  );
}

// The replay's first view asked for at the change of address, beside the page's chunk: the page
// takes the answer on its first read when its request (scope, balance, chart columns) and the
// data's epoch are those asked for. Ahead of the page its balance and columns are not known: the
// balance it last asked with for the same scope (else the default one) and the chart's last
// width are taken; a page whose own differ asks again.
import { commandApi } from "../../api/commandApi";
import { currentMutationEpoch, DEFAULT_TTL_MS } from "../../api/client";
import type { ReplayViewReply } from "../../api/decode";
import { canonicalJson } from "../../lib/instant-resource";
import { DEFAULT_BALANCE } from "../../stores/analysisBasis";
import { HISTORY_ROW_CAP } from "./replayModel";
import { VIEW_WINDOW } from "./replayView";

export interface ReplaySelection {
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

export const replayScopeKey = (s: ReplaySelection): string =>
  canonicalJson([s.accountId ?? null, s.projectId ?? null, s.filter ?? null]);

/** A first read: the curve at `columns` pixels and the figures of the last positions. */
export interface FirstView extends ReplaySelection {
  balance: number;
  columns: number;
}

export const askFirstView = ({
  accountId,
  projectId,
  filter,
  balance,
  columns,
}: FirstView): Promise<ReplayViewReply> =>
  commandApi.tradeReplayView({
    accountId,
    projectId,
    filter,
    limit: HISTORY_ROW_CAP,
    balance,
    columns,
    from: -VIEW_WINDOW,
    to: -1,
  });

const viewKey = (v: FirstView) => canonicalJson([replayScopeKey(v), v.balance, v.columns]);

// The scope and balance of the page's last first read.
let lastAsked: FirstView | null = null;
export const rememberFirstView = (v: FirstView) => void (lastAsked = { ...v });

// The chart's width in device pixels before it is laid out: the last one it had, else a guess
// the chart corrects once drawn.
let lastColumns = 0;
export const rememberColumns = (columns: number) => void (lastColumns = columns);
export const firstColumns = () =>
  lastColumns > 0
    ? lastColumns
    : Math.max(1, Math.round((window.innerWidth || 1000) * (window.devicePixelRatio || 1) * 0.6));

let ahead: { key: string; epoch: number; at: number; reply: Promise<ReplayViewReply> } | null =
  null;

export function askReplayAhead(selection: ReplaySelection): Promise<unknown> {
  const last = lastAsked;
  const shownBefore = last !== null && replayScopeKey(last) === replayScopeKey(selection);
  const view = {
    ...selection,
    balance: shownBefore ? last.balance : DEFAULT_BALANCE,
    columns: firstColumns(),
  };
  const reply = askFirstView(view);
  ahead = { key: viewKey(view), epoch: currentMutationEpoch(), at: Date.now(), reply };
  return reply;
}

/** The first view asked ahead for this request, once; otherwise a new request. */
export function takeFirstView(view: FirstView): Promise<ReplayViewReply> {
  const held = ahead;
  ahead = null;
  if (
    held &&
    held.key === viewKey(view) &&
    held.epoch === currentMutationEpoch() &&
    Date.now() - held.at < DEFAULT_TTL_MS
  )
    return held.reply;
  return askFirstView(view);
}

// The replay columns asked for at the change of address, beside the page's chunk: the page takes
// the answer on its first read when its scope and the data's epoch are those asked for.
import { commandApi } from "../../api/commandApi";
import { currentMutationEpoch, DEFAULT_TTL_MS } from "../../api/client";
import { canonicalJson } from "../../lib/instant-resource";
import { HISTORY_ROW_CAP } from "./replayModel";

export interface ReplaySelection {
  accountId?: string;
  projectId?: string;
  filter?: Record<string, unknown>;
}

export const replayScopeKey = (s: ReplaySelection): string =>
  canonicalJson([s.accountId ?? null, s.projectId ?? null, s.filter ?? null]);

export const askReplay = ({ accountId, projectId, filter }: ReplaySelection): Promise<unknown> =>
  commandApi.tradeReplay({ accountId, projectId, filter, limit: HISTORY_ROW_CAP });

let ahead: { key: string; epoch: number; at: number; reply: Promise<unknown> } | null = null;

export function askReplayAhead(selection: ReplaySelection): Promise<unknown> {
  const reply = askReplay(selection);
  ahead = {
    key: replayScopeKey(selection),
    epoch: currentMutationEpoch(),
    at: Date.now(),
    reply,
  };
  return reply;
}

/** The answer asked ahead for this selection, once; otherwise a new request. */
export function takeReplay(selection: ReplaySelection): Promise<unknown> {
  const held = ahead;
  ahead = null;
  if (
    held &&
    held.key === replayScopeKey(selection) &&
    held.epoch === currentMutationEpoch() &&
    Date.now() - held.at < DEFAULT_TTL_MS
  )
    return held.reply;
  return askReplay(selection);
}

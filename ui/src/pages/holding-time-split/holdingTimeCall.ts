// The tab's one command, shared by the page and its declaration's ahead request so that both
// make the same call (the command client answers the second from the first).
import { commandApi } from "../../api/commandApi";
import type { DailyScope } from "../daily-kit/useDailyResource";

export const holdingTimeSplit = (s: DailyScope) =>
  commandApi.dailyHoldingTimeSplit(s.accountId, s.projectId, s.filter);

// A failure that asks for a published EA run's view pack, turned into a publication request.
import { ErrorCode } from "../errors/generated/errorCodes";

export interface ViewPackRetry {
  runId: string;
  scope: string;
  paramsHash: string;
  contentVersion?: number;
}

const isObject = (v: unknown): v is Record<string, unknown> =>
  v !== null && typeof v === "object" && !Array.isArray(v);
const asText = (v: unknown) => (v === undefined || v === null ? "" : String(v));

export function viewPackRetryRequest(failure: unknown): ViewPackRetry | null {
  if (!isObject(failure) || failure.code !== ErrorCode.RpcInvalidParams) return null;
  let d: unknown = failure.detail;
  if (isObject(d) && isObject(d.detail)) d = d.detail;
  if (!isObject(d) || d.reason !== "viewpack_params_not_published") return null;
  const runId = asText(d.runId);
  const scope = d.scope !== undefined && d.scope !== null ? asText(d.scope) : asText(d.package);
  const paramsHash = asText(d.paramsHash).toLowerCase();
  if (runId === "" || scope === "" || !/^[0-9a-f]{64}$/.test(paramsHash)) return null;
  let contentVersion: number | undefined;
  if (typeof d.contentVersion === "number" && Number.isFinite(d.contentVersion))
    contentVersion = d.contentVersion;
  else if (d.contentVersion !== undefined && d.contentVersion !== null && d.contentVersion !== "") {
    const n = Number(d.contentVersion);
    if (Number.isFinite(n)) contentVersion = n;
  }
  return { runId, scope, paramsHash, contentVersion };
}

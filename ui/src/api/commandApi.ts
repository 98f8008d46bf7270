import { cachedRead, invokeCommand, LONG_TTL_MS, writeCommand } from "./client";
import { commandTable, longLivedReads, type CallForm } from "./commandTable";

/* eslint-disable @typescript-eslint/no-explicit-any */
export type ApiMethod = (...args: any[]) => Promise<any>;
type Args = Record<string, unknown>;

// Keys whose value is undefined are left out of the call.
function compact(args: Args): Args {
  const out: Args = {};
  for (const k of Object.keys(args)) if (args[k] !== undefined) out[k] = args[k];
  return out;
}

function send(command: string, form: CallForm, args: Args | undefined): Promise<any> {
  const a = args === undefined ? undefined : compact(args);
  if (form === "cached")
    return cachedRead(command, a, longLivedReads.has(command) ? LONG_TTL_MS : undefined);
  if (form === "write") return writeCommand(command, a);
  return invokeCommand(command, a);
}

function pick(source: unknown, keys: string[]): Args {
  const o = (source ?? {}) as Args;
  const out: Args = {};
  for (const k of keys) out[k] = o[k];
  return out;
}

const camelToSnake = (s: string) => s.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);

const riskBudgetKeys = [
  "accountId",
  "projectId",
  "filter",
  "riskValues",
  "minRiskPct",
  "maxRiskPct",
  "stepRiskPct",
  "iterations",
  "initialBalance",
  "seed",
  "ruinFloorPct",
  "maxDrawdownPct",
  "maxRuinProbability",
  "maxOosDrawdownPct",
  "minOosReturnPct",
  "oosRatio",
];

const eaListKeys = [
  "query",
  "category",
  "riskLevel",
  "symbol",
  "timeframe",
  "page",
  "perPage",
  "sort",
];

// Argument objects that are not "positional parameters under their own names".
type Builder = (...a: any[]) => Args | undefined;
const builders: Record<string, Builder> = {
  log: (level, msg, ctx) => ({ payload: { level, msg, ctx: ctx ?? null } }),
  updateCheck: (channel) => ({ channel: channel ?? "stable" }),
  listAccountsLocal: (archived, includeLibrary) => ({
    archived: archived ?? false,
    includeLibrary: includeLibrary ?? false,
  }),
  deleteAccount: (id, hard) => ({ id, hard: hard ?? false }),
  listImports: (accountId, includeLibrary) => ({
    accountId,
    includeLibrary: includeLibrary ?? false,
  }),
  listTrades: (q) => {
    const o = (q ?? {}) as Args;
    return {
      accountId: o.accountId,
      projectId: o.projectId,
      filter: o.filter,
      page: o.page ?? 1,
      pageSize: o.pageSize ?? 100,
      sort: o.sort,
    };
  },
  professionalStatisticalEvidence: (options) => ({ ...((options ?? {}) as Args) }),
  professionalCausalPositioning: (options) => ({ ...((options ?? {}) as Args) }),
  professionalParameterLab: (options) => ({ ...((options ?? {}) as Args) }),
  publicProfileSaveShare: (share) => share as Args,
  psychologySummary: (o) =>
    pick(o, [
      "accountId",
      "projectId",
      "filter",
      "revengeLossThresholdUsd",
      "revengeCooldownMinutes",
      "revengePositionJumpPct",
      "overconfidenceStreakMin",
      "overconfidencePositionJumpPct",
    ]),
  calculatorPosition: (o) =>
    pick(o, [
      "symbol",
      "side",
      "entry",
      "stopLoss",
      "accountBalance",
      "riskPct",
      "dailyLossLimitPct",
      "contractSize",
      "pipValueUsd",
      "accountId",
      "projectId",
      "filter",
    ]),
  calculatorSimple: (o) =>
    pick(o, ["symbol", "entry", "stopLoss", "accountBalance", "riskPct", "contractSize"]),
  exportReport: (o) =>
    pick(o, [
      "projectId",
      "accountId",
      "format",
      "filter",
      "template",
      "outputPath",
      "preview",
      "initialBalance",
      "currency",
      "leverage",
    ]),
  createAccount: (payload) => ({ payload }),
  createProject: (payload) => ({ payload }),
  writeLastDashboardSnapshot: (payload) => ({ payload }),
  updateDownload: (payload) => ({ payload }),
  updateInstall: (payload) => ({ payload }),
  reportAttest: (payload) => ({ payload }),
  authLogin: (username, password) => ({ payload: { username, password } }),
  openPath: (path) => ({ payload: { path } }),
  saveBrandConfig: (config) => ({ config }),
  clearLastDashboardSnapshot: (scopeKey) => ({ scopeKey }),
  eaLibraryList: (o) => ({
    ...pick(o, eaListKeys),
    preview: (o as Args | undefined)?.preview ?? false,
  }),
  eaLibraryCachedList: (o) => ({
    ...pick(o, eaListKeys),
    maxAgeMs: (o as Args | undefined)?.maxAgeMs,
  }),
  eaLibraryDetail: (eaId, preview) => ({ eaId, preview: preview ?? false }),
  eaLibraryCachedDetail: (eaId, maxAgeMs) => ({ eaId, maxAgeMs }),
  eaLibraryViewPackTickets: (runId, contentVersion, packages, preview) => ({
    runId,
    contentVersion,
    packages,
    preview: preview ?? false,
  }),
  eaLibraryOpenRemoteRun: (run, packages, preview) => ({
    run,
    packages,
    preview: preview ?? false,
  }),
  eaLibraryRevocationCheck: (runId, preview) => ({ runId, preview: preview ?? false }),
  eaLibraryAnalyze: (runId, metric, paramsHash, contentVersion, preview) => ({
    runId,
    metric,
    paramsHash: paramsHash ?? "",
    contentVersion,
    preview: preview ?? false,
  }),
};

function positional(params: string[]): Builder {
  if (params.length === 0) return () => undefined;
  return (...a) => {
    const out: Args = {};
    params.forEach((p, i) => (out[p] = a[i]));
    return out;
  };
}

function buildApi(): Record<string, ApiMethod> {
  const api: Record<string, ApiMethod> = {};
  for (const [method, command, form, paramText] of commandTable) {
    const build = builders[method] ?? positional(paramText === "" ? [] : paramText.split(","));
    api[method] = (...a) => send(command, form, build(...a));
  }
  api.listAccounts = api.listAccountsLocal;
  api.runRiskBudget = (options?: Args) => {
    const params: Args = {};
    for (const k of riskBudgetKeys) params[camelToSnake(k)] = options?.[k];
    return api.runTask("risk_budget", compact(params));
  };
  return api;
}

export const commandApi: Record<string, ApiMethod> = buildApi();

// Names of every command the client can send, for tests and tooling.
export const clientCommands: ReadonlySet<string> = new Set(commandTable.map((r) => r[1]));

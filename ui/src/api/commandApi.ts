// The typed command client the pages call: one method per row of the generated command table,
// each sending its arguments in the form its manifest entry declares.
import { cachedRead, invokeCommand, LONG_TTL_MS, writeCommand } from "./client";
import {
  commandTable,
  type CallForm,
  type CommandApi,
  type CommandEntry,
} from "./generated/commands";

/* eslint-disable @typescript-eslint/no-explicit-any */
type Args = Record<string, unknown>;

// The reads kept for ten minutes in place of the usual thirty seconds.
export const longLivedReads: ReadonlySet<string> = new Set(
  commandTable.filter((e) => e.longLived).map((e) => e.command),
);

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
] as const;

type Builder = (...a: any[]) => Args | undefined;

// A value the caller left out (undefined or null) takes the parameter's listed default; without
// one it is sent as given.
function valueOf(e: CommandEntry, key: string, given: unknown): unknown {
  if (e.defaults !== undefined && key in e.defaults) return given ?? e.defaults[key];
  return given;
}

// Builds the argument object of one command from its method's arguments.
function builder(e: CommandEntry): Builder {
  const named = (values: (k: string, i: number) => unknown): Args => {
    const out: Args = {};
    e.params.forEach((k, i) => (out[k] = valueOf(e, k, values(k, i))));
    return out;
  };
  switch (e.shape) {
    case "options":
      return (o) => named((k) => ((o ?? {}) as Args)[k]);
    case "spread":
      return (o) => ({ ...((o ?? {}) as Args) });
    case "fields":
      return (...a) => ({ [e.wrap as string]: named((_, i) => a[i]) });
    case "positional":
      if (e.params.length === 0) return () => undefined;
      return (...a) => named((_, i) => a[i]);
  }
}

export type RiskBudgetOptions = Partial<Record<(typeof riskBudgetKeys)[number], unknown>>;

export type Api = CommandApi & {
  // The risk-budget study, run as the background task "risk_budget".
  runRiskBudget(options?: RiskBudgetOptions): Promise<any>;
};

function buildApi(): Api {
  const api: Record<string, (...a: any[]) => Promise<any>> = {};
  for (const e of commandTable) {
    const build = builder(e);
    const method = (...a: any[]) => send(e.command, e.form, build(...a));
    api[e.method] = method;
    for (const alias of e.aliases ?? []) api[alias] = method;
  }
  const typed = api as unknown as CommandApi;
  return {
    ...typed,
    runRiskBudget: (options?: RiskBudgetOptions) => {
      const params: Args = {};
      for (const k of riskBudgetKeys) params[camelToSnake(k)] = options?.[k];
      return typed.runTask("risk_budget", compact(params));
    },
  };
}

export const commandApi: Api = buildApi();

// Names of every command the client can send, for tests and tooling.
export const clientCommands: ReadonlySet<string> = new Set(commandTable.map((e) => e.command));

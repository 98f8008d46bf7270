// The analysis basis (initial balance, currency, leverage, risk) per scope, stored and shared by
// every analysis page.
import { useCallback, useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { readJson, writeStorage } from "../lib/storage";
import { commandApi } from "../api/commandApi";
import { useAppStore } from "./appStore";
import { useAccountsStore } from "./accountsStore";
import { accountCurrency, scopeKeyOf, useAnalysisScope } from "./analysisScope";
import { formatBalanceLabel } from "../lib/format";
import { t } from "../i18n";
import type { AccountRow } from "./types";

export const BASIS_KEY = "kovra-analysis-basis-v1";
export const BASIS_EVENT = "kovra-analysis-basis-change";
export const DEFAULT_BALANCE = 10000;
export const DEFAULT_LEVERAGE = 100;
export const DEFAULT_RISK_PCT = 2;

export type BasisSource = "default" | "manual" | "imported" | "derived";
const SOURCES: BasisSource[] = ["default", "manual", "imported", "derived"];

export interface AnalysisBasisRecord {
  initialBalance?: number;
  currency?: string;
  leverage?: number;
  riskPct?: number;
  source?: BasisSource;
  updatedAt?: string;
}

const positive = (v: unknown): number | undefined => {
  if (v === null || v === undefined || v === "" || typeof v === "boolean") return undefined;
  const n = Number(v);
  return Number.isFinite(n) && n > 0 ? n : undefined;
};

export function normalizeBasis(value: unknown): AnalysisBasisRecord {
  if (value === null || typeof value !== "object" || Array.isArray(value)) return {};
  const o = value as Record<string, unknown>;
  const out: AnalysisBasisRecord = {};
  const ib = positive(o.initialBalance);
  if (ib !== undefined) out.initialBalance = ib;
  if (typeof o.currency === "string" && o.currency.trim() !== "")
    out.currency = o.currency.trim().toUpperCase();
  const lev = positive(o.leverage);
  if (lev !== undefined) out.leverage = lev;
  const risk = positive(o.riskPct);
  if (risk !== undefined) out.riskPct = risk;
  if (SOURCES.includes(o.source as BasisSource)) out.source = o.source as BasisSource;
  if (typeof o.updatedAt === "string" && o.updatedAt !== "") out.updatedAt = o.updatedAt;
  return out;
}

export const basisHasValues = (b: AnalysisBasisRecord) =>
  (b.initialBalance ?? 0) > 0 || !!b.currency || (b.leverage ?? 0) > 0;

export function accountPayload(values: unknown): Record<string, unknown> {
  const b = normalizeBasis(values);
  const out: Record<string, unknown> = {};
  if (b.initialBalance !== undefined) out.initialBalance = b.initialBalance;
  if (b.leverage !== undefined) out.leverage = b.leverage;
  if (b.riskPct !== undefined) out.riskPct = b.riskPct;
  if (b.currency !== undefined) out.currency = b.currency;
  return out;
}

function readMap(): Record<string, unknown> {
  const m = readJson<Record<string, unknown>>(BASIS_KEY);
  return m !== null && typeof m === "object" && !Array.isArray(m) ? m : {};
}

function announce(): void {
  try {
    window.dispatchEvent(new Event(BASIS_EVENT));
  } catch {
    // no window
  }
}

export function readBasisEntry(scopeKey: string): AnalysisBasisRecord | null {
  if (!scopeKey || scopeKey === "none") return null;
  const v = readMap()[scopeKey];
  return v === undefined ? null : normalizeBasis(v);
}

export function writeBasisEntry(scopeKey: string, record: AnalysisBasisRecord): void {
  if (!scopeKey || scopeKey === "none") return;
  const map = readMap();
  if (JSON.stringify(map[scopeKey] ?? {}) === JSON.stringify(record)) return;
  map[scopeKey] = record;
  writeStorage(BASIS_KEY, JSON.stringify(map));
  announce();
}

export function mergeBasisEntry(scopeKey: string, values: Record<string, unknown>): void {
  if (!scopeKey || scopeKey === "none") return;
  const next: Record<string, unknown> = {
    ...(readMap()[scopeKey] as Record<string, unknown> | undefined),
  };
  for (const [k, v] of Object.entries(values))
    if (v !== null && v !== undefined && v !== "") next[k] = v;
  next.source = (values.source as string) || "manual";
  next.updatedAt = (values.updatedAt as string) || new Date().toISOString();
  writeBasisEntry(scopeKey, next as AnalysisBasisRecord);
}

export function removeBasisEntry(scopeKey: string): void {
  if (!scopeKey || scopeKey === "none") return;
  const map = readMap();
  if (!(scopeKey in map)) return;
  delete map[scopeKey];
  writeStorage(BASIS_KEY, JSON.stringify(map));
  announce();
}

// The stored basis for an import result's account: finite positive balance and leverage, a currency code.
export function storeImportedBasis(accountId: unknown, basis: unknown): void {
  if (
    typeof accountId !== "string" ||
    accountId === "" ||
    basis === null ||
    typeof basis !== "object"
  )
    return;
  const b = basis as Record<string, unknown>;
  const values: Record<string, unknown> = {};
  const ib = positive(b.initialBalance);
  if (ib !== undefined) values.initialBalance = ib;
  const lev = positive(b.leverage);
  if (lev !== undefined) values.leverage = lev;
  if (typeof b.currency === "string" && b.currency.trim() !== "")
    values.currency = b.currency.trim().toUpperCase();
  if (Object.keys(values).length === 0) return;
  mergeBasisEntry(`account:${accountId}`, { ...values, source: "imported" });
}

export function accountInitialBalance(
  account: AccountRow | undefined | null,
  fallback = DEFAULT_BALANCE,
): number {
  if (!account) return fallback;
  return (
    positive((account.analysis_basis as Record<string, unknown> | null)?.initialBalance) ??
    positive((account.imported_analysis_basis as Record<string, unknown> | null)?.initialBalance) ??
    positive(readBasisEntry(`account:${account.id}`)?.initialBalance) ??
    fallback
  );
}

export function projectInitialBalance(
  accountIds: string[],
  accounts: AccountRow[],
  fallback = DEFAULT_BALANCE,
): number {
  if (accountIds.length === 0) return fallback;
  return accountIds.reduce((sum, id) => {
    const row = accounts.find((a) => a.id === id);
    return sum + (row ? accountInitialBalance(row, fallback) : fallback);
  }, 0);
}

let mapVersion = 0;
const subscribeMap = (cb: () => void) => {
  const on = () => {
    mapVersion++;
    cb();
  };
  window.addEventListener(BASIS_EVENT, on);
  window.addEventListener("storage", on);
  return () => {
    window.removeEventListener(BASIS_EVENT, on);
    window.removeEventListener("storage", on);
  };
};
const getMapVersion = () => mapVersion;

export interface AnalysisBasis {
  accountId?: string;
  projectId?: string;
  scopeKey: string;
  scopeKind: "project" | "account" | "none";
  scopeLabel: string;
  accountName: string;
  currency: string;
  initialBalance: number;
  leverage: number;
  riskPct: number;
  source: BasisSource;
  basisCoverage?: { covered: number; total: number };
  isEstimatedBalance: boolean;
  balanceLabel: string;
  note: string;
  setBasis: (values: Record<string, unknown>) => void;
  resetBasis: () => void;
}

export function resolveBasis(input: {
  projectAccountIds: string[] | null;
  baseCurrency: string | null;
  account: AccountRow | undefined;
  accounts: AccountRow[];
  stored: AnalysisBasisRecord;
  readStored: (key: string) => AnalysisBasisRecord | null;
}) {
  const { projectAccountIds, account, accounts, stored } = input;
  const isProject = projectAccountIds !== null;
  const defaultCurrency =
    (isProject ? input.baseCurrency : null) ||
    (account?.currency as string) ||
    (account?.base_currency as string) ||
    "USD";
  let defaultLeverage = DEFAULT_LEVERAGE;
  if (isProject && projectAccountIds.length > 0) {
    const levs = projectAccountIds
      .map((id) => accounts.find((a) => a.id === id))
      .map((r) => Number(r?.leverage))
      .filter((n) => Number.isFinite(n) && n > 0);
    defaultLeverage =
      levs.length > 0
        ? Math.round(levs.reduce((a, b) => a + b, 0) / levs.length)
        : DEFAULT_LEVERAGE;
  } else if (
    !isProject &&
    account &&
    Number.isFinite(Number(account.leverage)) &&
    Number(account.leverage) !== 0
  ) {
    defaultLeverage = Number(account.leverage);
  }
  const accountBasis = normalizeBasis(account?.analysis_basis);
  const importedBasis = normalizeBasis(account?.imported_analysis_basis);
  let effective: AnalysisBasisRecord = stored;
  if (!isProject && account) {
    effective = basisHasValues(accountBasis)
      ? accountBasis
      : basisHasValues(importedBasis)
        ? importedBasis
        : stored;
  }
  let derived: {
    initialBalance: number;
    source: BasisSource;
    coverage: { covered: number; total: number };
  } | null = null;
  // Each currency's accounts summed on their own: a dollar and a yen balance make no one figure.
  const sums = new Map<string, number>();
  if (isProject && projectAccountIds.length > 0) {
    let covered = 0;
    let sum = 0;
    for (const id of projectAccountIds) {
      const row = accounts.find((a) => a.id === id);
      let rec: AnalysisBasisRecord;
      if (row) {
        const ab = normalizeBasis(row.analysis_basis);
        const ib = normalizeBasis(row.imported_analysis_basis);
        rec = basisHasValues(ab)
          ? ab
          : basisHasValues(ib)
            ? ib
            : (input.readStored(`account:${id}`) ?? {});
      } else rec = input.readStored(`account:${id}`) ?? {};
      if (rec.source === "manual" || rec.source === "imported") covered++;
      const balance = (rec.initialBalance ?? 0) > 0 ? rec.initialBalance! : DEFAULT_BALANCE;
      sum += balance;
      const code = row ? accountCurrency(row) : defaultCurrency.trim().toUpperCase();
      sums.set(code, (sums.get(code) ?? 0) + balance);
    }
    derived = {
      initialBalance: sum > 0 ? sum : DEFAULT_BALANCE,
      source: covered > 0 ? "derived" : "default",
      coverage: { covered, total: projectAccountIds.length },
    };
  }
  const source: BasisSource = effective.source ?? derived?.source ?? "default";
  const currency = effective.currency ?? defaultCurrency;
  const given = (effective.initialBalance ?? 0) > 0;
  // A project over accounts of several currencies whose basis is their balances: each currency's
  // total is named apart and the note says they are not added up; the figure an analysis takes
  // is the total of the basis currency's own accounts.
  const mixed = !given && sums.size > 1 ? [...sums.keys()].sort() : null;
  const initialBalance = given
    ? effective.initialBalance!
    : mixed
      ? (sums.get(currency.trim().toUpperCase()) ?? DEFAULT_BALANCE)
      : (derived?.initialBalance ?? DEFAULT_BALANCE);
  const leverage = (effective.leverage ?? 0) > 0 ? effective.leverage! : defaultLeverage;
  const riskPct = (effective.riskPct ?? 0) > 0 ? effective.riskPct! : DEFAULT_RISK_PCT;
  const isEstimatedBalance =
    mixed !== null ||
    source === "default" ||
    (source === "derived" && !!derived && derived.coverage.covered < derived.coverage.total);
  const balanceLabel = mixed
    ? mixed.map((c) => formatBalanceLabel(sums.get(c)!, c)).join(" + ")
    : formatBalanceLabel(initialBalance, currency);
  const note = mixed
    ? t("analysis_basis.note_mixed", { balances: balanceLabel, currencies: mixed.join(" / ") })
    : source === "imported"
      ? t("analysis_basis.note_imported", { balance: balanceLabel })
      : source === "manual"
        ? t("analysis_basis.note_manual", { balance: balanceLabel })
        : source === "derived"
          ? t("analysis_basis.note_derived", {
              balance: balanceLabel,
              total: derived?.coverage.total ?? 0,
              covered: derived?.coverage.covered ?? 0,
            })
          : t("analysis_basis.note_default", { balance: balanceLabel });
  return {
    source,
    currency,
    initialBalance,
    leverage,
    riskPct,
    isEstimatedBalance,
    balanceLabel,
    note,
    coverage: derived?.coverage,
    mixedCurrencies: mixed,
  };
}

// Sends a manual basis to the account row; the returned row replaces the stored one.
function uploadManualBasis(
  accountId: string,
  scopeKey: string,
  payload: Record<string, unknown>,
  onFailure: () => void,
): void {
  commandApi
    .updateAccount(accountId, { analysis_basis: payload })
    .then((row: AccountRow) => {
      if (row && typeof row === "object") {
        replaceAccountRow(row);
        const b = normalizeBasis(row.analysis_basis);
        if (basisHasValues(b)) writeBasisEntry(scopeKey, { ...b, source: b.source ?? "manual" });
      }
    })
    .catch(onFailure);
}

function replaceAccountRow(row: AccountRow): void {
  const { accounts, setAccounts } = useAccountsStore.getState();
  const idx = accounts.findIndex((a) => a.id === row.id);
  setAccounts(idx >= 0 ? accounts.map((a, i) => (i === idx ? row : a)) : [...accounts, row]);
}

export function useAnalysisBasis(): AnalysisBasis {
  const scope = useAnalysisScope();
  const project = useAppStore((s) => s.activeProject);
  const engineReady = useAppStore((s) => s.sidecarStatus === "ready");
  const accounts = useAccountsStore((s) => s.accounts);
  const version = useSyncExternalStore(subscribeMap, getMapVersion, getMapVersion);
  const uploading = useRef(new Set<string>());
  const scopeKey = scopeKeyOf(scope);
  const scopeKind = scope.projectId ? "project" : scope.accountId ? "account" : "none";
  const account = scope.accountId ? accounts.find((a) => a.id === scope.accountId) : undefined;
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const stored = useMemo(() => readBasisEntry(scopeKey) ?? {}, [scopeKey, version]);
  const accountBasis = normalizeBasis(account?.analysis_basis);
  const pendingManual =
    scopeKind === "account" && stored.source === "manual" && accountBasis.source !== "manual";

  const resolved = useMemo(
    () =>
      resolveBasis({
        projectAccountIds: project ? project.accountIds : null,
        baseCurrency: project?.baseCurrency ?? null,
        account,
        accounts,
        stored,
        readStored: readBasisEntry,
      }),
    [project, account, accounts, stored],
  );

  const accountBasisText = JSON.stringify(accountBasis);
  useEffect(() => {
    if (scopeKind !== "account" || !account || pendingManual || !basisHasValues(accountBasis))
      return;
    writeBasisEntry(scopeKey, {
      ...accountBasis,
      source: accountBasis.source ?? "imported",
      updatedAt: accountBasis.updatedAt ?? new Date().toISOString(),
    });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [scopeKey, accountBasisText, pendingManual, !!account]);

  useEffect(() => {
    if (!engineReady || scopeKind !== "account" || !account || !pendingManual) return;
    if (uploading.current.has(scopeKey)) return;
    const payload = accountPayload(stored);
    if (Object.keys(payload).length === 0) return;
    uploading.current.add(scopeKey);
    uploadManualBasis(account.id, scopeKey, payload, () => uploading.current.delete(scopeKey));
  }, [engineReady, scopeKey, scopeKind, account, pendingManual, stored]);

  const setBasis = useCallback(
    (values: Record<string, unknown>) => {
      if (scopeKind === "none") return;
      if (scopeKind === "account") uploading.current.add(scopeKey);
      mergeBasisEntry(scopeKey, { ...values, source: "manual" });
      if (scopeKind === "project" || !scope.accountId) return;
      const payload = accountPayload(values);
      if (Object.keys(payload).length === 0) {
        uploading.current.delete(scopeKey);
        return;
      }
      const key = scopeKey;
      uploadManualBasis(scope.accountId, key, payload, () => uploading.current.delete(key));
    },
    [scopeKey, scopeKind, scope.accountId],
  );

  const resetBasis = useCallback(() => {
    if (scopeKind === "none") return;
    if (scopeKind === "project" || !scope.accountId) {
      removeBasisEntry(scopeKey);
      return;
    }
    const imported = normalizeBasis(account?.imported_analysis_basis);
    if (basisHasValues(imported))
      writeBasisEntry(scopeKey, {
        ...imported,
        source: "imported",
        updatedAt: new Date().toISOString(),
      });
    else removeBasisEntry(scopeKey);
    const key = scopeKey;
    commandApi
      .updateAccount(scope.accountId, { analysis_basis: null })
      .then((row: AccountRow) => {
        if (row && typeof row === "object") {
          replaceAccountRow(row);
          const b = normalizeBasis(row.analysis_basis);
          if (basisHasValues(b)) writeBasisEntry(key, { ...b, source: b.source ?? "imported" });
          else removeBasisEntry(key);
        }
      })
      .catch(() => undefined);
  }, [scopeKey, scopeKind, scope.accountId, account]);

  return {
    accountId: scope.accountId,
    projectId: scope.projectId,
    scopeKey,
    scopeKind,
    scopeLabel: scope.label,
    accountName: scope.label,
    currency: resolved.currency,
    initialBalance: resolved.initialBalance,
    leverage: resolved.leverage,
    riskPct: resolved.riskPct,
    source: resolved.source,
    basisCoverage: resolved.coverage,
    isEstimatedBalance: resolved.isEstimatedBalance,
    balanceLabel: resolved.balanceLabel,
    note: resolved.note,
    setBasis,
    resetBasis,
  };
}

// The scope every analysis reads: the active project or account, its filter, label and currencies.
import { useMemo } from "react";
import { useAppStore } from "./appStore";
import { useAccountsStore } from "./accountsStore";
import { setDefaultCurrency } from "../lib/format";
import { t } from "../i18n";
import type { AccountRow, ActiveProject } from "./types";
import { accountName } from "../i18n/engineLabels";

export interface AnalysisScope {
  projectId?: string;
  accountId?: string;
  accountIds: string[];
  filter?: Record<string, unknown>;
  label: string;
  currency: string;
  /** The distinct currencies of the scope's accounts that the account list knows, in order. */
  currencies: string[];
  accountCount: number;
  isProject: boolean;
  hasScope: boolean;
  params: Record<string, unknown>;
  taskParams: Record<string, unknown>;
  [field: string]: unknown;
}

// The project's filter with its date range folded in; absent when empty.
export function projectFilter(p: ActiveProject): Record<string, unknown> | undefined {
  const f: Record<string, unknown> = { ...p.filter };
  if (p.dateFrom) f.date_from = p.dateFrom;
  if (p.dateTo) f.date_to = p.dateTo;
  return Object.keys(f).length > 0 ? f : undefined;
}

/** An account's currency code, upper case; USD when the row names none. */
export const accountCurrency = (row: AccountRow | undefined): string =>
  ((row?.currency as string) || (row?.base_currency as string) || "USD").trim().toUpperCase();

/** The distinct currencies of the listed accounts the account list holds, in order. */
export function currenciesOf(ids: readonly string[], accounts: readonly AccountRow[]): string[] {
  const found = new Set<string>();
  for (const id of ids) {
    const row = accounts.find((a) => a.id === id);
    if (row) found.add(accountCurrency(row));
  }
  return [...found].sort();
}

/** The currencies of a scope whose amounts cannot be added without a rate, else null. */
export const mixedCurrencies = (scope: Pick<AnalysisScope, "currencies">): string[] | null =>
  scope.currencies.length > 1 ? scope.currencies : null;

export function buildScope(
  project: ActiveProject | null,
  accountId: string | null,
  accounts: AccountRow[],
  filter?: Record<string, unknown>,
): AnalysisScope {
  if (project) {
    return {
      projectId: project.id,
      accountIds: project.accountIds,
      filter,
      label: project.name,
      currency: project.baseCurrency || "USD",
      currencies: currenciesOf(project.accountIds, accounts),
      accountCount: project.accountIds.length,
      isProject: true,
      hasScope: project.accountIds.length > 0,
      params: { projectId: project.id, filter },
      taskParams: { project_id: project.id, filter },
    };
  }
  const row = accountId ? accounts.find((a) => a.id === accountId) : undefined;
  return {
    accountId: accountId ?? undefined,
    accountIds: accountId ? [accountId] : [],
    label: accountName(row?.name) || t("common.current_account"),
    currency: (row?.currency as string) || (row?.base_currency as string) || "USD",
    currencies: row ? [accountCurrency(row)] : [],
    accountCount: accountId ? 1 : 0,
    isProject: false,
    hasScope: accountId !== null,
    params: { accountId: accountId ?? undefined },
    taskParams: accountId ? { account_id: accountId } : {},
  };
}

export function useAnalysisScope(): AnalysisScope {
  const project = useAppStore((s) => s.activeProject);
  const accountId = useAppStore((s) => s.activeAccountId);
  const accounts = useAccountsStore((s) => s.accounts);
  const filterKey = project
    ? JSON.stringify([project.id, project.dateFrom, project.dateTo, project.filter])
    : "";
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const filter = useMemo(() => (project ? projectFilter(project) : undefined), [filterKey]);
  const scope = useMemo(
    () => buildScope(project, accountId, accounts, filter),
    [project, accountId, accounts, filter],
  );
  setDefaultCurrency(scope.currency);
  return scope;
}

export function scopeKeyOf(scope: Pick<AnalysisScope, "projectId" | "accountId">): string {
  if (scope.projectId) return `project:${scope.projectId}`;
  if (scope.accountId) return `account:${scope.accountId}`;
  return "none";
}

// Leaving an analysis project for a scope the pages can show. Loading a project clears the active
// account, so without a choice here the pages would have no scope while the account switcher
// lists the accounts.
import { useAccountsStore } from "./accountsStore";
import { useAppStore } from "./appStore";
import type { ActiveProject, AccountRow } from "./types";

/**
 * The account to analyse once the project is left: the one already active; else the project's
 * first account the list still holds; else the list's first account; null without accounts.
 */
export function accountAfterProject(
  project: Pick<ActiveProject, "accountIds"> | null,
  activeAccountId: string | null,
  accounts: readonly Pick<AccountRow, "id">[],
): string | null {
  const listed = (id: string | null | undefined) => !!id && accounts.some((a) => a.id === id);
  if (listed(activeAccountId)) return activeAccountId;
  const member = project?.accountIds.find(listed);
  return member ?? accounts[0]?.id ?? null;
}

/** Clears the active project and the EA context, leaving an account active where one exists. */
export function leaveProject(): void {
  const app = useAppStore.getState();
  const next = accountAfterProject(
    app.activeProject,
    app.activeAccountId,
    useAccountsStore.getState().accounts,
  );
  app.setActiveProject(null);
  app.setEaContext(null);
  if (next !== app.activeAccountId) app.setActiveAccountId(next);
}

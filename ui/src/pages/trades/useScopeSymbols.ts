// The symbols traded in the scope, for the symbol filter's suggestions and its matching. Read from
// the strategy pack, which the interface warms up for every scope and caches.
import { useEffect, useState } from "react";
import { useMutationEpoch } from "../../api/client";
import { commandApi } from "../../api/commandApi";
import { accountInitialBalance, projectInitialBalance } from "../../stores/analysisBasis";
import { useAccountsStore } from "../../stores/accountsStore";
import { useEngineReady } from "../../stores/appStore";
import type { AnalysisScope } from "../../stores/analysisScope";
import { packSymbols } from "./tradeListModel";

export function useScopeSymbols(scope: AnalysisScope): string[] {
  const ready = useEngineReady();
  const epoch = useMutationEpoch();
  const accounts = useAccountsStore((s) => s.accounts);
  const [symbols, setSymbols] = useState<string[]>([]);
  const { hasScope, accountId, projectId, filter, accountIds } = scope;
  const initialBalance = projectId
    ? projectInitialBalance(accountIds, accounts)
    : accountInitialBalance(accounts.find((a) => a.id === accountId));
  const key = JSON.stringify([accountId, projectId, filter ?? null, initialBalance]);
  useEffect(() => {
    setSymbols([]);
    if (!hasScope || !ready) return;
    let live = true;
    commandApi.getStrategyPack(accountId, projectId, filter, initialBalance).then(
      (pack: unknown) => live && setSymbols(packSymbols(pack)),
      // Without the list the typed text is sent as it stands.
      () => undefined,
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, hasScope, ready, epoch]);
  return symbols;
}

// Key figures of the visible accounts: shown from the last visit at once, then fetched four at a time.
import { useRef, useState } from "react";
import { commandApi } from "../../api/commandApi";
import { decodeMetrics } from "../../api/decode";
import { errorText } from "../../errors/errorText";
import { accountInitialBalance } from "../../stores/analysisBasis";
import { useAnalysisResource } from "../../components/analysis";
import { t } from "../../i18n";
import type { SidecarStatus } from "../../stores/types";
import { runQueue } from "./figureQueue";
import type { Figure, Lists } from "./useAccountData";

/** Requests of figures in flight at once, so a long list does not hold up the engine. */
export const FIGURE_REQUESTS = 4;

type Figures = Record<string, Figure>;

export function useAccountFigures(
  visibleIds: string[],
  lists: Lists | null,
  status: SidecarStatus,
): { figures: Figures; forget: (id: string) => void } {
  const all = lists?.all ?? [];
  const balances = visibleIds.map((id) => accountInitialBalance(all.find((a) => a.id === id)));
  // The answers of the run under way, shown one by one as they come.
  const [run, setRun] = useState<{ seq: number; figures: Figures }>({ seq: 0, figures: {} });
  const seq = useRef(0);
  const ready = status === "ready" && visibleIds.length > 0;
  const resource = useAnalysisResource<Figures>(
    "accounts:figures",
    async () => {
      const mine = ++seq.current;
      const figures: Figures = {};
      setRun({ seq: mine, figures: {} });
      await runQueue(
        visibleIds,
        FIGURE_REQUESTS,
        async (id) =>
          decodeMetrics(
            await commandApi.getMetrics(id, undefined, undefined, balances[visibleIds.indexOf(id)]),
          ),
        (id, outcome) => {
          figures[id] = outcome.ok ? { data: outcome.value } : { error: errorText(outcome.error) };
          if (mine === seq.current) setRun({ seq: mine, figures: { ...figures } });
        },
      );
      return figures;
    },
    {
      cacheKey: ["accounts:figures", visibleIds, balances],
      enabled: ready,
      deps: [visibleIds.join(","), balances.join(",")],
      cache: { refreshEnabled: ready },
    },
  );

  const figures: Figures = {};
  for (const id of visibleIds) {
    if (status !== "ready") {
      figures[id] =
        status === "starting" ? { loading: true } : { error: t("accounts.metrics_preparing") };
      continue;
    }
    const fresh = run.seq === seq.current ? run.figures[id] : undefined;
    // Until its answer comes, an account shows what it showed last, marked as loading.
    figures[id] = fresh ?? { ...resource.data?.[id], loading: true };
  }
  // A removed account's figures are dropped at once, before the lists have caught up.
  const forget = (id: string) => setRun((r) => ({ ...r, figures: { ...r.figures, [id]: {} } }));
  return { figures, forget };
}

// What a card of the accounts page reads: the page's lists and figures and its actions.
import type { AccountActions } from "./useAccountActions";
import type { Figure, Lists, Tab } from "./useAccountData";

export interface CardView extends AccountActions {
  tab: Tab;
  activeId: string | null;
  lists: Lists | null;
  figures: Record<string, Figure>;
  importCount: (id: string) => number;
  reload: () => void;
}

// The Simplified texts each page folder keeps beside it (`texts.zh.ts`), joined into one table for
// the checks of the tables. The app fetches a page's share with the page (scripts/pageTexts.ts).
import zh from "./zh";

const zhPages: Record<string, string> = Object.assign(
  {},
  ...Object.values(
    import.meta.glob<Record<string, string>>("../../pages/*/texts.zh.ts", {
      eager: true,
      import: "default",
    }),
  ),
);
export default zhPages;

/** The whole Simplified table: the shared texts and every page's. */
export const zhJoined: Record<string, string> = { ...zhPages, ...zh };

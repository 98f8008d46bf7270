// The glossary of trading terms: a top-level page, opened by the term links of other pages with
// the term's slug as the URL hash.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "glossary",
  place: { path: "glossary" },
  load: namedView(() => import("./GlossaryPage"), "GlossaryPage"),
};

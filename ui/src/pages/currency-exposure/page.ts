// The currency exposure page: an analysis sub-page of the risk section.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "currency-exposure",
  place: {
    section: "risk",
    sub: "currency-exposure",
    labelKey: "analysis_nav.sub_currency-exposure",
    hintKey: "analysis_nav.sub_currency-exposure_hint",
  },
  load: namedView(() => import("./CurrencyExposurePage"), "CurrencyExposurePage"),
  warmup: { packs: [] },
};

// Renders the application frame as static markup for the entry page, at build time: the page
// paints the real frame before any script of the interface has run, and the interface's first
// render replaces it with the same frame. Each variant is the frame as that first render draws
// it at the start address, with the engine starting and nothing loaded yet; a variant is one
// evaluation of this module with the stored language and sidebar width it stands for.
import { renderToStaticMarkup } from "react-dom/server";
import { MemoryRouter } from "react-router-dom";
import { AppLayout } from "../frame/AppLayout";
import { initTranslations, loadLanguageTexts } from "../i18n";
import { BootContent } from "./BootContent";
import { BOOT_VARIANTS, bootPage } from "./bootPage";

/** The frame as the interface's first render draws it from the local storage it is given. */
export async function renderBootFrame(): Promise<string> {
  const lang = initTranslations();
  await loadLanguageTexts(lang);
  return renderToStaticMarkup(
    <MemoryRouter initialEntries={["/"]}>
      <AppLayout placeholder={<BootContent />} />
    </MemoryRouter>,
  );
}

export { BOOT_VARIANTS, bootPage };

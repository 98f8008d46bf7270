// The page's entry: texts of the chosen language first, then the application drawn into #root.
import "./lib/installNonce";
import "./startup/beginEngine";
import "./styles/index.css";
import "./styles/components/index.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { initTranslations, loadLanguageTexts } from "./i18n";
import { AppRoot } from "./startup/AppRoot";
import { wireSharedComponents } from "./startup/wiring";
import { markStart } from "./lib/startMarks";

markStart("entry-run");

initTranslations();
wireSharedComponents();

// The first frame is drawn in the chosen language: its texts are fetched first when they are not
// in the entry chunk. A failed fetch still draws the page (lookups fall back to Simplified).
void loadLanguageTexts().finally(() => {
  markStart("texts");
  createRoot(document.getElementById("root")!).render(
    <StrictMode>
      <AppRoot />
    </StrictMode>,
  );
});

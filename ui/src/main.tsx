import "./lib/installNonce";
import "./styles/index.css";
import "./styles/components/index.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { initTranslations } from "./i18n";
import { AppRoot } from "./startup/AppRoot";
import { wireSharedComponents } from "./startup/wiring";

initTranslations();
wireSharedComponents();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);

import "./lib/installNonce";
import "./styles/index.css";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { initTranslations } from "./i18n";
import { AppRoot } from "./startup/AppRoot";

initTranslations();

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";

function App() {
  return <div id="kovra-app">Vesko量化分析</div>;
}

createRoot(document.getElementById("root")!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);

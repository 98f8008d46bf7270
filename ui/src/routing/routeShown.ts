// Kept pages stay mounted, hidden, and still see every later address; whatever writes to the
// address must do it only from the page that is shown.
import { createContext, useContext } from "react";

export const RouteShownContext = createContext(true);

export const useRouteShown = () => useContext(RouteShownContext);

// The route table: each declared page at its path, lazily loaded except the dashboard and the
// analysis container.
import { Navigate, createHashRouter, type RouteObject } from "react-router-dom";
import { AppLayout } from "../frame/AppLayout";
import { DashboardPage } from "../pages/dashboard/DashboardPage";
import { AnalysisPage, RouteEmpty } from "./AnalysisPage";
import { legacyRouteRedirects } from "./sections";
import { pageView, routePages } from "./pageRegistry";
import { plannedRoutes } from "./plannedPages";
import { headFor } from "./preload";
import { markStart } from "../lib/startMarks";
import { CommandPaletteHost } from "../palette/CommandPaletteHost";
import { NotFoundPage } from "./NotFoundPage";
import type { PageDeclaration } from "./pageDeclaration";

function Lazy({ page }: { page: PageDeclaration }) {
  const View = pageView(page);
  return <View />;
}

// The dashboard and the analysis container are in the entry chunk; every other page is its
// folder's lazily loaded chunk, and a path whose page is not built shows that page's empty state.
export const routes: RouteObject[] = [
  {
    path: "/",
    element: (
      <>
        <AppLayout />
        <CommandPaletteHost />
      </>
    ),
    children: [
      { index: true, element: <DashboardPage /> },
      ...routePages.map(({ path, page }) => ({ path, element: <Lazy page={page} /> })),
      ...plannedRoutes.map(({ path, labelKey }) => ({
        path,
        element: <RouteEmpty labelKey={labelKey} />,
      })),
      { path: "analysis", element: <AnalysisPage /> },
      { path: "analysis/:section", element: <AnalysisPage /> },
      { path: "analysis/:section/:sub", element: <AnalysisPage /> },
      ...Object.entries(legacyRouteRedirects).map(([path, to]) => ({
        path,
        element: <Navigate to={to} replace />,
      })),
      { path: "backup", element: <Navigate to="/analysis/reports/export#backup" replace /> },
      { path: "*", element: <NotFoundPage /> },
    ],
  },
];

// Every change of address asks for what its page needs there and then, before the page renders.
export function createAppRouter() {
  const router = createHashRouter(routes);
  const head = () => {
    const at = router.state.navigation.location ?? router.state.location;
    headFor(at.pathname, at.hash);
  };
  router.subscribe(head);
  head();
  markStart("router");
  return router;
}

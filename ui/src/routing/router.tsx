import { Navigate, createHashRouter, type RouteObject } from "react-router-dom";
import { AppLayout } from "../frame/AppLayout";
import { DashboardPage } from "../pages/dashboard/DashboardPage";
import { AnalysisPage, RouteEmpty } from "./AnalysisPage";
import { legacyRouteRedirects } from "./sections";
import { lazyPage } from "./pages";
import { CommandPaletteHost } from "../palette/CommandPaletteHost";
import { NotFoundPage } from "./NotFoundPage";

function Lazy({ page }: { page: Parameters<typeof lazyPage>[0] }) {
  const View = lazyPage(page);
  return <View />;
}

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
      { path: "import", element: <Lazy page="import" /> },
      { path: "ea-library", element: <RouteEmpty labelKey="nav.ea_library" /> },
      { path: "ea-library/:eaId", element: <RouteEmpty labelKey="nav.ea_library" /> },
      { path: "accounts", element: <Lazy page="accounts" /> },
      { path: "trades", element: <Lazy page="tradeList" /> },
      { path: "analysis", element: <AnalysisPage /> },
      { path: "analysis/:section", element: <AnalysisPage /> },
      { path: "analysis/:section/:sub", element: <AnalysisPage /> },
      ...Object.entries(legacyRouteRedirects).map(([path, to]) => ({
        path,
        element: <Navigate to={to} replace />,
      })),
      { path: "projects", element: <Lazy page="projects" /> },
      { path: "backup", element: <Navigate to="/analysis/reports/export#backup" replace /> },
      { path: "settings", element: <Lazy page="settings" /> },
      { path: "glossary", element: <RouteEmpty labelKey="nav.glossary" /> },
      { path: "public-profile", element: <RouteEmpty labelKey="nav.public_profile" /> },
      { path: "*", element: <NotFoundPage /> },
    ],
  },
];

export const createAppRouter = () => createHashRouter(routes);

// The navigation sidebar: the data pages and the analysis sections, with the group of the open page
// unfolded.
import { useEffect, useState } from "react";
import { useLocation, useNavigate } from "react-router-dom";
import {
  BarChart3,
  BookOpen,
  ChevronsLeft,
  ChevronsRight,
  Database,
  LayoutDashboard,
  Library,
  Settings,
  Users,
} from "lucide-react";
import { useAppStore } from "../stores/appStore";
import { analysisSections, menuKeyOf, type Section } from "../routing/sections";
import { preloadSection, preloadSubPage, warmRoute } from "../routing/preload";
import { warmSubPage } from "../warmup/packs";
import { CommunityDialog } from "./CommunityDialog";
import { t } from "../i18n";
import { updatePresent, useUpdateStore } from "../update/updateStore";

const DATA_PATHS = ["/import", "/accounts", "/trades", "/projects"];
const under = (path: string, route: string) =>
  route === "/" ? path === "/" : path === route || path.startsWith(`${route}/`);

export function openGroupFor(path: string): string | null {
  if (DATA_PATHS.some((p) => under(path, p))) return "data";
  if (path.startsWith("/analysis")) return `analysis:${path.split("/")[2] || "overview"}`;
  return null;
}

// A section without a menu text of its own is listed under its section title.
const menuLabel = (s: Section) => t(menuKeyOf(s));

interface Entry {
  route: string;
  label: string;
  hover?: () => void;
  focus?: () => void;
}

export function Sidebar() {
  const expanded = useAppStore((s) => s.sidebarExpanded);
  const toggle = useAppStore((s) => s.toggleSidebar);
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const [openGroup, setOpenGroup] = useState<string | null>(() => openGroupFor(pathname));
  const [community, setCommunity] = useState(false);
  const updateDot = useUpdateStore(updatePresent);
  useEffect(() => setOpenGroup(openGroupFor(pathname)), [pathname]);

  // A sub-page's label may wrap onto a second line: in English several are longer than the
  // indented column is wide.
  const itemClass = (current: boolean, wraps = false) =>
    `flex ${wraps ? "min-h-8 py-1" : "h-8"} w-full items-center gap-2 rounded-md px-2 text-left text-xs transition-colors ${
      current ? "bg-accent/10 font-semibold text-accent" : "text-text-secondary hover:bg-bg-hover"
    } ${expanded ? "" : "justify-center"}`;
  // A navigation entry: drawn and announced as the current page when it is.
  const entry = (current: boolean, wraps = false) => ({
    className: itemClass(current, wraps),
    "aria-current": current ? ("page" as const) : undefined,
  });

  const top = (
    icon: React.ReactNode,
    route: string,
    label: string,
    warm?: () => void,
    dot = false,
  ) => (
    <button
      type="button"
      {...entry(under(pathname, route))}
      title={expanded ? undefined : label}
      aria-label={label}
      onMouseEnter={warm}
      onFocus={warm}
      onClick={() => {
        setOpenGroup(null);
        navigate(route);
      }}
    >
      {icon}
      {expanded && <span className="truncate">{label}</span>}
      {dot && (
        <span
          className="ml-auto h-1.5 w-1.5 shrink-0 rounded-full bg-warning"
          data-testid="update-dot"
        />
      )}
    </button>
  );

  const group = (
    id: string,
    icon: React.ReactNode,
    label: string,
    tooltip: string,
    children: Entry[],
    current: boolean,
    hoverGroup?: () => void,
  ) => {
    const first = children[0].route;
    if (!expanded || children.length <= 1) {
      return (
        <button
          type="button"
          key={id}
          {...entry(current)}
          title={expanded ? tooltip : label}
          aria-label={label}
          onMouseEnter={hoverGroup}
          onClick={() => navigate(first)}
        >
          {icon}
          {expanded && <span className="truncate">{label}</span>}
        </button>
      );
    }
    const isOpen = openGroup === id;
    return (
      <div key={id}>
        <button
          type="button"
          className={itemClass(current && !isOpen)}
          title={tooltip}
          aria-expanded={isOpen}
          onMouseEnter={hoverGroup}
          onClick={() => {
            if (isOpen) setOpenGroup(null);
            else {
              setOpenGroup(id);
              if (!current) navigate(first);
            }
          }}
        >
          {icon}
          <span className="truncate">{label}</span>
        </button>
        {isOpen && (
          <div className="mt-0.5 ml-4 space-y-0.5 border-l border-border-subtle pl-2">
            {children.map((c) => (
              <button
                type="button"
                key={c.route}
                {...entry(under(pathname, c.route), true)}
                title={c.label}
                onMouseEnter={c.hover}
                onFocus={c.focus ?? c.hover}
                onClick={() => {
                  c.focus?.();
                  setOpenGroup(id);
                  navigate(c.route);
                }}
              >
                <span className="leading-tight">{c.label}</span>
              </button>
            ))}
          </div>
        )}
      </div>
    );
  };

  const dataChildren: Entry[] = [
    { route: "/import", label: t("nav.import") },
    { route: "/accounts", label: t("nav.accounts"), hover: () => warmRoute("/accounts") },
    { route: "/trades", label: t("nav.trades"), hover: () => warmRoute("/trades") },
    { route: "/projects", label: t("nav.analysis_projects"), hover: () => warmRoute("/projects") },
  ];
  const sectionGroup = (s: Section) =>
    group(
      `analysis:${s.id}`,
      <BarChart3 className="h-3.5 w-3.5 shrink-0" />,
      menuLabel(s),
      t(s.descKey),
      s.subs.map((sub) => ({
        route: `/analysis/${s.id}/${sub.id}`,
        label: t(sub.labelKey),
        hover: () => {
          void preloadSubPage(s.id, sub.id);
          warmSubPage(sub.id, "normal");
        },
        focus: () => warmSubPage(sub.id, "critical"),
      })),
      pathname.split("/")[1] === "analysis" && (pathname.split("/")[2] || "overview") === s.id,
      () => {
        preloadSection(s.id);
        warmSubPage(s.subs[0].id, "idle");
      },
    );

  const heading = (key: string) =>
    expanded && (
      <div className="px-2 pt-3 pb-1 text-[10px] font-semibold tracking-wide text-text-muted uppercase">
        {t(key)}
      </div>
    );

  return (
    <nav
      className="flex shrink-0 flex-col border-r border-border-subtle bg-bg-surface transition-[width] duration-200"
      style={{ width: expanded ? 184 : 56 }}
    >
      <div className="flex-1 space-y-0.5 overflow-y-auto p-2">
        {heading("components.sidebar.main_workspace")}
        {top(<LayoutDashboard className="h-3.5 w-3.5 shrink-0" />, "/", t("nav.dashboard"))}
        {top(<Library className="h-3.5 w-3.5 shrink-0" />, "/ea-library", t("nav.ea_library"), () =>
          warmRoute("/ea-library"),
        )}
        <div className="my-1 border-t border-border-subtle" />
        {heading("components.sidebar.data_management")}
        {group(
          "data",
          <Database className="h-3.5 w-3.5 shrink-0" />,
          t("nav.data_accounts"),
          t("components.sidebar.data_group_hint"),
          dataChildren,
          DATA_PATHS.some((p) => under(pathname, p)),
        )}
        <div className="my-1 border-t border-border-subtle" />
        {heading("components.sidebar.analysis_center")}
        {analysisSections.filter((s) => s.id !== "reports").map(sectionGroup)}
        <div className="my-1 border-t border-border-subtle" />
        {heading("components.sidebar.auxiliary_tools")}
        {analysisSections.filter((s) => s.id === "reports").map(sectionGroup)}
        {top(<BookOpen className="h-3.5 w-3.5 shrink-0" />, "/glossary", t("nav.glossary"))}
        {top(
          <Settings className="h-3.5 w-3.5 shrink-0" />,
          "/settings",
          t("nav.settings"),
          undefined,
          updateDot,
        )}
      </div>
      <div className="space-y-0.5 border-t border-border-subtle p-2">
        <button
          type="button"
          className={itemClass(false)}
          onClick={() => setCommunity(true)}
          title={t("components.sidebar.join_community")}
        >
          <Users className="h-3.5 w-3.5 shrink-0" />
          {expanded && <span>{t("components.sidebar.join_community")}</span>}
        </button>
        <button
          type="button"
          className={itemClass(false)}
          onClick={toggle}
          title={
            expanded
              ? t("components.sidebar.collapse_sidebar")
              : t("components.sidebar.expand_sidebar")
          }
        >
          {expanded ? (
            <ChevronsLeft className="h-3.5 w-3.5 shrink-0" />
          ) : (
            <ChevronsRight className="h-3.5 w-3.5 shrink-0" />
          )}
          {expanded && <span>{t("components.sidebar.collapse_sidebar")}</span>}
        </button>
      </div>
      <CommunityDialog open={community} onClose={() => setCommunity(false)} />
    </nav>
  );
}

// The analysis section's route: finds the section and sub-page of the address, redirects old
// addresses and loads the sub-page's chunk.
import { Suspense, useEffect, useMemo } from "react";
import { Navigate, useNavigate, useParams } from "react-router-dom";
import {
  Activity,
  Brain,
  BriefcaseBusiness,
  CalendarCheck,
  ChevronLeft,
  ChevronRight,
  FileDown,
  FlaskConical,
  GraduationCap,
  History,
  LayoutDashboard,
  ShieldAlert,
  type LucideIcon,
} from "lucide-react";
import { findSection, findSub, resolveAnalysisRedirect, type Tone } from "./sections";
import { pageView, subPagePage } from "./pageRegistry";
import { preloadSection } from "./preload";
import { EmptyState } from "../components/analysis";
import { t } from "../i18n";
import { suiteBySub } from "../suites/suiteDefinitions";
import { SuitePage } from "../suites/SuitePage";

const toneGradient: Record<Tone, string> = {
  blue: "from-blue-500/10",
  rose: "from-rose-500/10",
  violet: "from-violet-500/10",
  cyan: "from-cyan-500/10",
  amber: "from-amber-500/10",
  indigo: "from-indigo-500/10",
  emerald: "from-emerald-500/10",
  teal: "from-teal-500/10",
  slate: "from-slate-500/10",
};
const toneText: Record<Tone, string> = {
  blue: "text-blue-500",
  rose: "text-rose-500",
  violet: "text-violet-500",
  cyan: "text-cyan-500",
  amber: "text-amber-500",
  indigo: "text-indigo-500",
  emerald: "text-emerald-500",
  teal: "text-teal-500",
  slate: "text-slate-500",
};

const sectionIcons: Record<string, LucideIcon> = {
  overview: LayoutDashboard,
  risk: ShieldAlert,
  strategy: Activity,
  behavior: Brain,
  simulate: FlaskConical,
  professional: GraduationCap,
  portfolio: BriefcaseBusiness,
  review: History,
  reports: FileDown,
  daily: CalendarCheck,
};

export function AnalysisPage() {
  const { section: sectionParam, sub: subParam } = useParams();
  const navigate = useNavigate();
  const redirect = useMemo(
    () => resolveAnalysisRedirect(sectionParam, subParam),
    [sectionParam, subParam],
  );
  const section = findSection(sectionParam);
  const sub = findSub(section, subParam);
  useEffect(() => {
    if (!redirect) preloadSection(section.id);
  }, [redirect, section.id]);
  if (redirect) return <Navigate to={redirect} replace />;
  const index = section.subs.findIndex((s) => s.id === sub.id);
  const prev = section.subs[index - 1];
  const next = section.subs[index + 1];
  const page = subPagePage(sub.id);
  const View = page ? pageView(page) : null;
  const suite = suiteBySub(sub.id);
  const label = t(sub.labelKey);
  const SectionIcon = sectionIcons[section.id] ?? LayoutDashboard;
  return (
    <div className="space-y-4" data-analysis-sub={sub.id}>
      <div
        className={`flex flex-wrap items-center gap-3 rounded-xl border border-border-subtle bg-gradient-to-r ${toneGradient[section.tone]} to-transparent bg-bg-surface p-4`}
      >
        <div
          className={`flex h-10 w-10 items-center justify-center rounded-lg bg-bg-elevated ${toneText[section.tone]}`}
        >
          <SectionIcon className="h-5 w-5" />
        </div>
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-baseline gap-2">
            <span className={`text-xs tracking-widest uppercase ${toneText[section.tone]}`}>
              {t(section.labelKey)}
            </span>
            <span className="text-text-muted">·</span>
            <h1 className="text-lg font-semibold">{label}</h1>
            <span className="text-xs text-text-muted">— {t(sub.hintKey)}</span>
          </div>
          <p className="mt-0.5 text-xs text-text-muted">{t(section.descKey)}</p>
        </div>
        {section.subs.length > 1 && (
          <div className="flex items-center gap-1">
            <button
              type="button"
              className="rounded-md border border-border-subtle p-1.5 hover:bg-bg-hover disabled:opacity-40"
              disabled={!prev}
              aria-label={t("analysis_nav.prev")}
              title={
                prev
                  ? t("analysis_nav.prev_to", { label: t(prev.labelKey) })
                  : t("analysis_nav.first_page")
              }
              onClick={() => prev && navigate(`/analysis/${section.id}/${prev.id}`)}
            >
              <ChevronLeft className="h-4 w-4" />
            </button>
            <span
              className={`rounded-full bg-bg-elevated px-2 py-0.5 font-mono text-xs ${toneText[section.tone]}`}
            >
              {index + 1} / {section.subs.length}
            </span>
            <button
              type="button"
              className="rounded-md border border-border-subtle p-1.5 hover:bg-bg-hover disabled:opacity-40"
              disabled={!next}
              aria-label={t("analysis_nav.next")}
              title={
                next
                  ? t("analysis_nav.next_to", { label: t(next.labelKey) })
                  : t("analysis_nav.last_page")
              }
              onClick={() => next && navigate(`/analysis/${section.id}/${next.id}`)}
            >
              <ChevronRight className="h-4 w-4" />
            </button>
          </div>
        )}
      </div>
      <Suspense fallback={<div aria-hidden="true" aria-busy="true" style={{ height: "8rem" }} />}>
        {View ? (
          <View />
        ) : suite ? (
          <SuitePage key={sub.id} suite={suite} />
        ) : (
          <EmptyState title={label} description={t("common.empty")} height={320} />
        )}
      </Suspense>
    </div>
  );
}

// A top-level route whose page is not part of this build yet: its own empty state.
export function RouteEmpty({ labelKey }: { labelKey: string }) {
  return <EmptyState title={t(labelKey)} description={t("common.empty")} height={320} />;
}

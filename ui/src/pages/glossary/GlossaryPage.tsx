// The glossary of trading terms: an index with search and category chips, and the selected
// term's card. The list is loaded once each time the engine becomes ready; the URL hash names the
// term to open.
import { useEffect, useMemo, useState } from "react";
import { useLocation } from "react-router-dom";
import { BookOpen, ChevronLeft, ChevronRight, Hash, Search } from "lucide-react";
import { commandApi } from "../../api/commandApi";
import { cx } from "../../components/analysis/cx";
import { errorText } from "../../errors/errorText";
import { currentLanguage, t } from "../../i18n";
import { useEngineReady } from "../../stores/appStore";
import { InsightEmpty, InsightError, InsightLoading, insightInputClass } from "../insights-kit";
import { englishCategory, englishTerm } from "./glossaryEnglish";
import { formulaText } from "./glossaryFormulas";
import {
  countSummary,
  hashSlug,
  jumpTo,
  keepVisible,
  readLibrary,
  seeAlso,
  stepTo,
  thresholdCell,
  visibleTerms,
  type Library,
  type Selection,
  type Term,
} from "./glossaryModel";

const HEADING = "mb-2 text-xs font-semibold uppercase tracking-[0.14em] text-text-muted";

// The language is fixed for the page's life: switching it reloads the page.
function readerLibrary(lib: Library): Library {
  if (currentLanguage() !== "en") return lib;
  return {
    terms: lib.terms.map(englishTerm),
    categories: lib.categories.map((c) => ({ ...c, category: englishCategory(c.category) })),
  };
}

function useLibrary() {
  const ready = useEngineReady();
  const [library, setLibrary] = useState<Library>({ terms: [], categories: [] });
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [generation, setGeneration] = useState(0);
  useEffect(() => {
    if (!ready) {
      setLoading(!loaded);
      setError(null);
      return;
    }
    let current = true;
    setLoading(true);
    setError(null);
    commandApi
      .glossaryList()
      .then((raw) => {
        if (!current) return;
        setLibrary(readerLibrary(readLibrary(raw)));
        setLoaded(true);
        setGeneration((g) => g + 1);
      })
      .catch((e: unknown) => {
        if (!current) return;
        setLibrary({ terms: [], categories: [] });
        setError(errorText(e));
      })
      .finally(() => {
        if (current) setLoading(false);
      });
    return () => {
      current = false;
    };
    // Loads again only when the engine's readiness changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ready]);
  return { library, loading, error, generation };
}

function IndexPanel({
  library,
  visible,
  sel,
  setSel,
}: {
  library: Library;
  visible: Term[];
  sel: Selection;
  setSel: (f: (s: Selection) => Selection) => void;
}) {
  const chip = (active: boolean) =>
    cx(
      "rounded-full px-2.5 py-0.5 text-xs",
      active ? "bg-accent text-white" : "border border-border-subtle text-text-secondary",
    );
  return (
    <div
      className="space-y-3 rounded border border-border-subtle bg-bg-surface p-3 lg:col-span-4"
      data-testid="glossary-index"
    >
      <div className="flex items-center justify-between gap-2">
        <div className="flex items-baseline gap-2">
          <h3 className="text-sm font-semibold">{t("glossary.index_title")}</h3>
          <span className="text-xs text-text-muted" data-testid="glossary-count">
            {t("glossary.count_summary", countSummary(library, visible, sel.category, sel.search))}
          </span>
        </div>
        <span className="flex items-center gap-1 text-xs text-text-muted">
          <BookOpen className="h-3.5 w-3.5" />
          v0.6
        </span>
      </div>
      <div className="relative">
        <Search className="pointer-events-none absolute left-2.5 top-2 h-4 w-4 text-text-muted" />
        <input
          className={`${insightInputClass} pl-8 font-sans`}
          placeholder={t("glossary.search_ph")}
          value={sel.search}
          maxLength={200}
          data-testid="glossary-search"
          onChange={(e) => {
            const search = e.target.value;
            setSel((s) => ({ ...s, search }));
          }}
        />
      </div>
      <div className="flex flex-wrap gap-1.5" data-testid="glossary-categories">
        <button
          type="button"
          className={chip(sel.category === null)}
          data-category=""
          onClick={() => setSel((s) => ({ ...s, category: null }))}
        >
          {t("glossary.all", { n: library.terms.length })}
        </button>
        {library.categories.map((c) => (
          <button
            type="button"
            key={c.category}
            className={chip(sel.category === c.category)}
            data-category={c.category}
            onClick={() => setSel((s) => ({ ...s, category: c.category }))}
          >
            {c.category} <span className="opacity-60">{c.count}</span>
          </button>
        ))}
      </div>
      {visible.length === 0 ? (
        <p className="py-6 text-center text-sm text-text-muted" data-testid="glossary-no-match">
          {t("glossary.no_match")}
        </p>
      ) : (
        <ul className="max-h-[64vh] space-y-0.5 overflow-y-auto" data-testid="glossary-list">
          {visible.map((term) => {
            const active = term.slug === sel.slug;
            return (
              <li key={term.slug}>
                <button
                  type="button"
                  className={cx(
                    "flex w-full items-center gap-2 rounded border-l-[3px] px-2 py-1.5 text-left",
                    active
                      ? "border-accent bg-accent/10"
                      : "border-transparent hover:bg-bg-elevated",
                  )}
                  data-slug={term.slug}
                  aria-current={active ? "true" : undefined}
                  onClick={() => setSel((s) => ({ ...s, slug: term.slug }))}
                >
                  <span
                    className={cx(
                      "h-1.5 w-1.5 shrink-0 rounded-full",
                      active ? "bg-accent" : "bg-border-default",
                    )}
                  />
                  <span className="min-w-0 flex-1">
                    <span
                      className={cx(
                        "block truncate text-sm",
                        active && "font-semibold text-accent",
                      )}
                    >
                      {term.name_zh}
                    </span>
                    {term.name_en ? (
                      <span className="block truncate text-xs text-text-muted">{term.name_en}</span>
                    ) : null}
                  </span>
                  {term.abbr ? (
                    <span className="rounded bg-bg-elevated px-1.5 font-mono text-[10px]">
                      {term.abbr}
                    </span>
                  ) : null}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}

function Benchmarks({ term }: { term: Term }) {
  const noted = term.thresholds.filter((b) => b.note);
  return (
    <div>
      <div className={HEADING}>{t("glossary.section_benchmark")}</div>
      <div className="flex overflow-hidden rounded" data-testid="glossary-thresholds">
        {term.thresholds.map((b, i) => (
          <div
            key={`${i}-${b.label}`}
            className={cx(
              "flex-1 px-2 py-1.5 text-center text-xs text-white",
              thresholdCell(b.tone),
              i > 0 && "border-l border-white/25",
            )}
            title={b.note || undefined}
            data-tone={b.tone}
          >
            <div className="font-medium">{b.label}</div>
            <div className="font-mono text-white/85">{b.rule}</div>
          </div>
        ))}
      </div>
      {noted.length > 0 ? (
        <ul className="mt-2 space-y-0.5 text-xs text-text-muted">
          {noted.map((b, i) => (
            <li key={`${i}-${b.label}`}>
              {b.label}
              <span className="mx-1.5">·</span>
              {b.note}
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}

function TermCard({
  term,
  related,
  onJump,
  onStep,
}: {
  term: Term;
  related: Term[];
  onJump: (slug: string) => void;
  onStep: (by: 1 | -1) => void;
}) {
  return (
    <article
      className="overflow-hidden rounded border border-border-subtle bg-bg-surface"
      data-testid="glossary-card"
      data-slug={term.slug}
    >
      <header className="flex items-start justify-between gap-3 bg-gradient-to-r from-accent to-accent-hover p-4 text-white">
        <div>
          <span className="inline-flex items-center gap-1 rounded-full bg-white/20 px-2 py-0.5 text-xs">
            <Hash className="h-3 w-3" />
            {term.category}
          </span>
          <h2 className="mt-2 text-xl font-bold" data-testid="glossary-name">
            {term.name_zh}
          </h2>
          {term.name_en ? <div className="text-sm text-white/80">{term.name_en}</div> : null}
        </div>
        {term.abbr ? (
          <span className="rounded bg-white/20 px-2 py-0.5 font-mono text-sm">{term.abbr}</span>
        ) : null}
      </header>
      <div className="grid grid-cols-1 gap-4 p-4 md:grid-cols-2">
        <div className="space-y-4">
          {term.formula ? (
            <div>
              <div className={HEADING}>{t("glossary.section_formula")}</div>
              <pre
                className="whitespace-pre-wrap break-words border-l-[3px] border-accent bg-bg-elevated px-3 py-2 font-mono text-xs"
                data-testid="glossary-formula"
              >
                {formulaText(term.formula, t)}
              </pre>
            </div>
          ) : null}
          {term.thresholds.length > 0 ? <Benchmarks term={term} /> : null}
        </div>
        <div className="space-y-4">
          <div>
            <div className={HEADING}>{t("glossary.section_explanation")}</div>
            <p className="text-sm leading-relaxed" data-testid="glossary-explanation">
              {term.explanation}
            </p>
          </div>
          {related.length > 0 ? (
            <div>
              <div className={HEADING}>{t("glossary.section_see_also")}</div>
              <div className="flex flex-wrap gap-1.5" data-testid="glossary-see-also">
                {related.map((r) => (
                  <button
                    type="button"
                    key={r.slug}
                    className="inline-flex items-center gap-1.5 rounded-full border border-border-subtle px-2.5 py-0.5 text-xs hover:border-accent"
                    data-slug={r.slug}
                    onClick={() => onJump(r.slug)}
                  >
                    <span className="h-1.5 w-1.5 rounded-full bg-accent" />
                    {r.name_zh}
                  </button>
                ))}
              </div>
            </div>
          ) : null}
        </div>
      </div>
      <footer className="flex items-center justify-between gap-2 border-t border-border-subtle px-4 py-2 text-xs">
        <button
          type="button"
          className="flex items-center gap-1 rounded px-2 py-1 hover:bg-bg-elevated"
          data-testid="glossary-prev"
          onClick={() => onStep(-1)}
        >
          <ChevronLeft className="h-4 w-4" />
          {t("glossary.prev")}
        </button>
        <span className="text-text-muted">{t("glossary.nav_hint")}</span>
        <button
          type="button"
          className="flex items-center gap-1 rounded px-2 py-1 hover:bg-bg-elevated"
          data-testid="glossary-next"
          onClick={() => onStep(1)}
        >
          {t("glossary.next")}
          <ChevronRight className="h-4 w-4" />
        </button>
      </footer>
    </article>
  );
}

export function GlossaryPage() {
  const { library, loading, error, generation } = useLibrary();
  const { hash } = useLocation();
  const [sel, setSel] = useState<Selection>({ category: null, search: "", slug: null });
  const { terms } = library;

  // Each load opens its first term, then the term the hash names.
  useEffect(() => {
    if (generation === 0) return;
    setSel((s) => ({ ...s, slug: terms[0]?.slug ?? null }));
  }, [generation, terms]);
  useEffect(() => {
    const slug = hashSlug(hash);
    if (slug !== "") setSel((s) => jumpTo(terms, s, slug));
  }, [hash, terms]);

  const visible = useMemo(
    () => visibleTerms(terms, sel.category, sel.search),
    [terms, sel.category, sel.search],
  );
  // Read from the latest selection: a jump queued in the same pass must not be undone.
  useEffect(() => {
    setSel((s) => {
      const slug = keepVisible(visibleTerms(terms, s.category, s.search), s.slug);
      return slug === s.slug ? s : { ...s, slug };
    });
  }, [terms, visible, sel.slug]);

  if (loading) return <InsightLoading />;
  if (error) return <InsightError text={error} />;
  if (terms.length === 0) return <InsightEmpty text={t("glossary.empty_lib")} />;

  const term = terms.find((x) => x.slug === sel.slug) ?? null;
  return (
    <div className="grid grid-cols-1 gap-4 lg:grid-cols-12" data-testid="glossary-page">
      <IndexPanel library={library} visible={visible} sel={sel} setSel={setSel} />
      <div className="lg:col-span-8">
        {term ? (
          <TermCard
            term={term}
            related={seeAlso(terms, term)}
            onJump={(slug) => setSel((s) => jumpTo(terms, s, slug))}
            onStep={(by) => setSel((s) => ({ ...s, slug: stepTo(visible, s.slug, by) }))}
          />
        ) : (
          <InsightEmpty text={t("glossary.empty_select")} />
        )}
      </div>
    </div>
  );
}

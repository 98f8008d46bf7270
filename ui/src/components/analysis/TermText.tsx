// A sentence whose glossary terms link to their entries: texts and terms in reading order.
import { Fragment } from "react";
import { GlossaryTerm } from "./GlossaryTerm";
import type { GlossarySlug } from "./glossarySlugs";

/** A part of the sentence: a text, or a glossary term as [slug, shown text]. */
export type TermPart = string | readonly [slug: GlossarySlug, text: string];

export function TermText({ parts }: { parts: readonly TermPart[] }) {
  return (
    <>
      {parts.map((p, i) =>
        typeof p === "string" ? (
          <Fragment key={i}>{p}</Fragment>
        ) : (
          <GlossaryTerm key={i} slug={p[0]}>
            {p[1]}
          </GlossaryTerm>
        ),
      )}
    </>
  );
}

// A term linked to its glossary entry, so a reader can look up any figure's definition in place.
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router-dom";
import type { GlossarySlug } from "./glossarySlugs";
import { HelpSmallIcon } from "./icons";

export interface GlossaryTermProps {
  slug: GlossarySlug;
  children: ReactNode;
  title?: string;
}

export function GlossaryTerm({ slug, children, title }: GlossaryTermProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const target = `/glossary#${slug}`;
  return (
    <a
      href={`#${target}`}
      className="kv-glossary-term"
      title={title ?? t("components.glossary_term.view_term")}
      onClick={(e) => {
        e.preventDefault();
        navigate(target);
      }}
    >
      {children}
      <HelpSmallIcon className="kv-glossary-term__icon" />
    </a>
  );
}

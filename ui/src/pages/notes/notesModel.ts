// The journal page's pure rules: the note scope sent with a list or a new note, the tags typed as
// text, the card's preview and the quality item.
import type { QualityItem, Translate } from "../../components/analysis/types";
import { splitCommaList } from "../../lib/textList";

export interface NoteScopeInput {
  isProject: boolean;
  hasScope: boolean;
  projectId?: string;
  accountId?: string;
}

/** A loaded project files notes under the project alone, else under the active account. */
export function noteScope(scope: NoteScopeInput): { projectId?: string; accountId?: string } {
  return scope.isProject ? { projectId: scope.projectId } : { accountId: scope.accountId };
}

export const tagsOf = splitCommaList;

export const tagsText = (tags: readonly string[]): string => tags.join(", ");

export const PREVIEW_LENGTH = 200;

export function previewOf(content: string): string {
  return content.length > PREVIEW_LENGTH ? `${content.slice(0, PREVIEW_LENGTH)}…` : content;
}

export function notesQualityItem(scope: NoteScopeInput, t: Translate): QualityItem {
  return {
    label: t("notes.q_label"),
    level: scope.hasScope ? "ok" : "missing",
    detail: t(
      scope.isProject ? "notes.q_project" : scope.hasScope ? "notes.q_account" : "notes.q_none",
    ),
  };
}

/** The title check of a new note: blanks alone do not count, but the title is sent as typed. */
export const titleMissing = (title: string): boolean => title.trim() === "";

// The engine writes its verdicts, advice and notes in Simplified Chinese, some of them with figures
// inside. A page lists the wordings it shows: fixed texts by their words, worded ones by a pattern
// whose groups are the figures; each is read in the reader's language through its key. A text the
// page does not know is shown as it came.
import { t } from "../i18n";
import { shownText } from "../i18n/zhHant";

export interface Phrase {
  pattern: RegExp;
  key: string;
  /** The names of the pattern's groups, in order, as the key's text names them. */
  names: readonly string[];
}

export type PhraseParam = (name: string, value: string) => string;

export interface PhraseBook {
  exact: Readonly<Record<string, string>>;
  phrases?: readonly Phrase[];
  /** How a figure is read before it goes into the text (a label the engine writes, say). */
  param?: PhraseParam;
}

/** The key and figures of a text, or null when the book does not know it. */
export function phraseOf(
  book: PhraseBook,
  text: string,
): { key: string; params: Record<string, string> } | null {
  const key = book.exact[text];
  if (key) return { key, params: {} };
  for (const p of book.phrases ?? []) {
    const m = p.pattern.exec(text);
    if (!m) continue;
    const params: Record<string, string> = {};
    p.names.forEach((name, i) => {
      const raw = m[i + 1] ?? "";
      params[name] = book.param ? book.param(name, raw) : raw;
    });
    return { key: p.key, params };
  }
  return null;
}

/** An engine text in the reader's language; "" for a missing or empty one. */
export function phraseText(book: PhraseBook, text: unknown): string {
  if (typeof text !== "string" || text === "") return "";
  const found = phraseOf(book, text);
  return found ? t(found.key, found.params) : shownText(text);
}

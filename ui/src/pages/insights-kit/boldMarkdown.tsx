// Engine narratives mark emphasis with **…**; this shows those stretches bold and leaves
// everything else as plain text (never as HTML).
import type { ReactNode } from "react";

export interface TextPiece {
  text: string;
  bold: boolean;
}

const STRETCH = /(\*\*[^*]+?\*\*)/;

export function boldMarkdownPieces(text: string): TextPiece[] {
  return text
    .split(STRETCH)
    .map((piece) =>
      piece.length >= 4 && piece.startsWith("**") && piece.endsWith("**")
        ? { text: piece.slice(2, -2), bold: true }
        : { text: piece, bold: false },
    );
}

export function renderBoldMarkdown(text: string): ReactNode[] {
  return boldMarkdownPieces(text).map((piece, i) =>
    piece.bold ? <strong key={`${i}:${piece.text}`}>{piece.text}</strong> : piece.text,
  );
}

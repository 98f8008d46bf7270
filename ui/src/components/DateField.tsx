// A day typed as the page's language writes it. The browser's own date input shows its pattern
// in the system's language whatever the page's is, so this is a text field that reads the
// page's pattern (and the ISO form) and hands the page the ISO day ("2025-07-24"), "" when empty.
import { useEffect, useId, useState, type KeyboardEvent } from "react";
import { currentLanguage, t } from "../i18n";
import { formatDateField, parseDateField, shiftDay } from "../lib/format";

export interface DateFieldProps {
  /** The ISO day shown, or "" for none. */
  value: string;
  /** Called with the ISO day typed, or "" when the field is emptied or holds no real day. */
  onChange: (iso: string) => void;
  className?: string;
  name?: string;
  testId?: string;
  ariaLabel?: string;
  disabled?: boolean;
}

export function DateField({
  value,
  onChange,
  className,
  name,
  testId,
  ariaLabel,
  disabled,
}: DateFieldProps) {
  const language = currentLanguage();
  const [text, setText] = useState(() => formatDateField(value, language));
  const [left, setLeft] = useState(false);
  const errorId = useId();
  const read = parseDateField(text, language);

  // A day the page sets (a reset, a saved mark) replaces the text, unless the text already says
  // it or is being typed.
  useEffect(() => {
    if (read !== null && read !== value) setText(formatDateField(value, language));
    // Only a new value from the page is followed here; the text's own edits go through `edit`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [value, language]);

  const edit = (next: string) => {
    setText(next);
    const day = parseDateField(next, language) ?? "";
    if (day !== value) onChange(day);
  };

  // Up and down move a day, as the browser's own field does.
  const step = (e: KeyboardEvent<HTMLInputElement>) => {
    const by = e.key === "ArrowUp" ? 1 : e.key === "ArrowDown" ? -1 : 0;
    const day = by === 0 || !read ? null : shiftDay(read, by);
    if (!day) return;
    e.preventDefault();
    setText(formatDateField(day, language));
    onChange(day);
  };

  const wrong = read === null && left;
  return (
    <>
      <input
        type="text"
        inputMode="numeric"
        autoComplete="off"
        className={className}
        value={text}
        name={name}
        data-testid={testId}
        aria-label={ariaLabel}
        aria-invalid={wrong || undefined}
        aria-describedby={wrong ? errorId : undefined}
        placeholder={t("common.date_placeholder")}
        disabled={disabled}
        onChange={(e) => edit(e.target.value)}
        onKeyDown={step}
        onFocus={() => setLeft(false)}
        onBlur={() => {
          setLeft(true);
          if (read) setText(formatDateField(read, language));
        }}
      />
      {wrong ? (
        <span
          id={errorId}
          role="alert"
          className="text-xs text-danger"
          data-testid={testId ? `${testId}-error` : undefined}
        >
          {t("common.date_invalid")}
        </span>
      ) : null}
    </>
  );
}

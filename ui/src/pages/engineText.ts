// The engine writes its reasons and labels in Simplified Chinese. A page lists those it shows by
// their text with the key of the reader's words; a text it does not know is shown as it came.
import { t } from "../i18n";
import { shownText } from "../i18n/zhHant";

export const engineText =
  (known: Readonly<Record<string, string>>) =>
  (text: string): string => {
    const key = known[text];
    return key ? t(key) : shownText(text);
  };

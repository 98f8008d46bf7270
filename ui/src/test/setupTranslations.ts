// Unit tests switch languages without a page load: the English table is registered up front,
// as the page's start-up does before its first frame when English is chosen.
import en from "../i18n/locales/en";
import zhPages from "../i18n/locales/zh.pages";
import { addTranslationTable } from "../i18n";

addTranslationTable("en", en);
addTranslationTable("zh", zhPages);

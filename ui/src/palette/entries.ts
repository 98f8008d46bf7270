// The palette's entries (pages, accounts, actions), how each is searched and how matches rank.
import { sectionSummaries } from "../routing/sections";
import { t } from "../i18n";
import type { AccountRow } from "../stores/types";
import { commandScore } from "./commandScore";
import { accountName } from "../i18n/engineLabels";

export type PaletteAction =
  | { kind: "navigate"; to: string }
  | { kind: "theme"; theme: "light" | "dark" | "system" }
  | { kind: "language"; lang: "zh" | "zh-TW" | "en" }
  | { kind: "account"; id: string };

export interface PaletteEntry {
  id: string;
  label: string;
  icon: string;
  group: string;
  action: PaletteAction;
  keywords?: string[];
}

const split = (key: string) =>
  t(key)
    .split(",")
    .map((s) => s.trim())
    .filter((s) => s !== "");

export function searchText(e: PaletteEntry): string {
  return `${e.label} ${(e.keywords ?? []).join(" ")}`.trim();
}

export function buildEntries(query: string, accounts: AccountRow[]): PaletteEntry[] {
  const navGroup = t("command_palette.navigation");
  const nav = (
    id: string,
    key: string,
    to: string,
    icon: string,
    kwKey?: string,
  ): PaletteEntry => ({
    id,
    label: t(key),
    icon,
    group: navGroup,
    action: { kind: "navigate", to },
    keywords: kwKey ? split(kwKey) : undefined,
  });
  const entries: PaletteEntry[] = [
    nav("nav-dashboard", "nav.dashboard", "/", "dashboard"),
    nav(
      "nav-ea-library",
      "nav.ea_library",
      "/ea-library",
      "library",
      "components.command_palette.kw_ea_library",
    ),
    nav("nav-import", "nav.import", "/import", "import"),
    nav("nav-accounts", "nav.accounts", "/accounts", "users"),
    nav("nav-trades", "nav.trades", "/trades", "list"),
    nav("nav-analysis", "nav.analysis", "/analysis", "chart"),
    nav("nav-prj", "nav.projects", "/projects", "folder"),
    nav(
      "nav-glossary",
      "nav.glossary",
      "/glossary",
      "book",
      "components.command_palette.kw_glossary",
    ),
    nav("nav-bak", "nav.backup", "/analysis/reports/export#backup", "database"),
    nav("nav-settings", "nav.settings", "/settings", "settings"),
  ];
  const publicKeywords = split("components.command_palette.kw_public");
  const q = query.trim().toLowerCase();
  if (q !== "" && publicKeywords.some((k) => q.includes(k.toLowerCase()))) {
    entries.push(
      nav(
        "nav-public-profile",
        "nav.public_profile",
        "/public-profile",
        "globe",
        "components.command_palette.kw_public",
      ),
    );
  }
  for (const s of sectionSummaries()) {
    const group = s.id === "reports" ? t("components.command_palette.tools") : t("nav.analysis");
    for (const sub of s.subs) {
      entries.push({
        id: `nav-${s.id}-${sub.id}`,
        label: `${s.short} › ${sub.label}`,
        icon: sub.icon,
        group,
        action: { kind: "navigate", to: `/analysis/${s.id}/${sub.id}` },
        keywords: [s.label, s.id, sub.id, ...sub.legacyIds, sub.hint].filter((k) => k !== ""),
      });
    }
  }
  const actions = t("command_palette.actions");
  const themes: ["light" | "dark" | "system", string][] = [
    ["light", "sun"],
    ["dark", "moon"],
    ["system", "monitor"],
  ];
  for (const [theme, icon] of themes)
    entries.push({
      id: `theme-${theme}`,
      label: `${t("settings.theme")}: ${t(`settings.themes.${theme}`)}`,
      icon,
      group: actions,
      action: { kind: "theme", theme },
    });
  const langs: ["zh" | "zh-TW" | "en", string, string][] = [
    ["zh", "lang-zh", "languages"],
    ["zh-TW", "lang-zh-tw", "languages"],
    ["en", "lang-en", "globe"],
  ];
  for (const [lang, id, icon] of langs)
    entries.push({
      id,
      label: `${t("settings.language")}: ${t(`settings.languages.${lang}`)}`,
      icon,
      group: actions,
      action: { kind: "language", lang },
    });
  const accGroup = t("command_palette.accounts");
  for (const a of accounts) {
    entries.push({
      id: `acc-${a.id}`,
      label: `${accountName(a.name)} (${a.broker ?? ""})`,
      icon: "users",
      group: accGroup,
      action: { kind: "account", id: a.id },
      keywords: [a.broker, a.account_no, a.currency].filter(
        (k): k is string => typeof k === "string" && k !== "",
      ),
    });
  }
  return entries;
}

export interface RankedGroup {
  group: string;
  entries: PaletteEntry[];
}

// Groups in their fixed order for an empty query; otherwise by their best match.
export function rankEntries(entries: PaletteEntry[], query: string): RankedGroup[] {
  const order: string[] = [];
  const byGroup = new Map<string, { e: PaletteEntry; s: number; i: number }[]>();
  entries.forEach((e, i) => {
    if (!byGroup.has(e.group)) {
      byGroup.set(e.group, []);
      order.push(e.group);
    }
    const s = query === "" ? 1 : commandScore(searchText(e), query);
    if (s > 0) byGroup.get(e.group)!.push({ e, s, i });
  });
  const groups = order
    .map((g) => {
      const list = byGroup.get(g)!.sort((a, b) => b.s - a.s || a.i - b.i);
      return {
        group: g,
        best: list.length ? list[0].s : 0,
        first: order.indexOf(g),
        entries: list.map((x) => x.e),
      };
    })
    .filter((g) => g.entries.length > 0);
  if (query !== "") groups.sort((a, b) => b.best - a.best || a.first - b.first);
  return groups.map(({ group, entries: es }) => ({ group, entries: es }));
}

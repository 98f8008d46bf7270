// The command palette: search pages, accounts and actions from the keyboard and go there.
import {
  useEffect,
  useMemo,
  useRef,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
} from "react";
import { useNavigate } from "react-router-dom";
import { Search } from "lucide-react";
import { useAccountsStore } from "../stores/accountsStore";
import { useAppStore } from "../stores/appStore";
import { switchLanguage, t } from "../i18n";
import { buildEntries, rankEntries, type PaletteEntry } from "./entries";
import { usePaletteOpen } from "./paletteOpen";

export function CommandPalette() {
  const navigate = useNavigate();
  const accounts = useAccountsStore((s) => s.accounts);
  const open = usePaletteOpen((s) => s.open);
  const setOpen = usePaletteOpen((s) => s.setOpen);
  const [query, setQuery] = useState("");
  const [active, setActive] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === "k") {
        e.preventDefault();
        usePaletteOpen.getState().toggle();
      } else if (e.key === "Escape") setOpen(false);
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);
  useEffect(() => {
    if (open) input.current?.focus();
  }, [open]);

  const groups = useMemo(
    () => rankEntries(buildEntries(query, accounts), query),
    [query, accounts],
  );
  const flat = useMemo(() => groups.flatMap((g) => g.entries), [groups]);
  useEffect(() => setActive(0), [query]);
  useEffect(() => {
    list.current?.querySelector(`[data-index="${active}"]`)?.scrollIntoView?.({ block: "nearest" });
  }, [active]);

  const run = async (e: PaletteEntry) => {
    const a = e.action;
    if (a.kind === "navigate") navigate(a.to);
    else if (a.kind === "theme") useAppStore.getState().setTheme(a.theme);
    else if (a.kind === "account") {
      const app = useAppStore.getState();
      app.setActiveAccountId(a.id);
      app.setActiveProject(null);
      app.setEaContext(null);
    }
    setOpen(false);
    setQuery("");
    if (a.kind === "language") await switchLanguage(a.lang);
  };

  const groupStarts = groups.reduce<number[]>(
    (acc, g, i) => [...acc, i === 0 ? 0 : acc[i - 1] + groups[i - 1].entries.length],
    [],
  );
  const onKeyDown = (e: ReactKeyboardEvent) => {
    if (e.nativeEvent.isComposing) return;
    const last = flat.length - 1;
    const groupOf = (i: number) => groupStarts.filter((s) => s <= i).length - 1;
    const down = e.key === "ArrowDown" || (e.ctrlKey && (e.key === "n" || e.key === "j"));
    const up = e.key === "ArrowUp" || (e.ctrlKey && e.key === "p");
    if (down || up) {
      e.preventDefault();
      if (e.metaKey) setActive(down ? last : 0);
      else if (e.altKey) {
        const g = groupOf(active) + (down ? 1 : -1);
        if (g >= 0 && g < groupStarts.length) setActive(groupStarts[g]);
      } else setActive((i) => Math.max(0, Math.min(last, i + (down ? 1 : -1))));
    } else if (e.key === "Home") setActive(0);
    else if (e.key === "End") setActive(last);
    else if (e.key === "Enter" && flat[active]) {
      e.preventDefault();
      void run(flat[active]);
    }
  };

  if (!open) return null;
  let index = -1;
  return (
    <div
      data-testid="command-palette"
      className="fixed inset-0 z-[400] bg-black/50"
      onMouseDown={() => {
        setOpen(false);
        setQuery("");
      }}
    >
      <div
        className="mx-auto mt-[15vh] w-[600px] max-w-[90vw] overflow-hidden rounded-xl border border-border-subtle bg-bg-elevated shadow-lg"
        onMouseDown={(e) => e.stopPropagation()}
        role="dialog"
        data-testid="command-palette"
      >
        <div className="flex items-center gap-2 border-b border-border-subtle px-3">
          <Search className="h-4 w-4 text-text-muted" />
          <input
            ref={input}
            className="h-11 flex-1 bg-transparent text-sm outline-none"
            placeholder={t("command_palette.placeholder")}
            value={query}
            onChange={(e) => setQuery(e.target.value)}
            onKeyDown={onKeyDown}
          />
        </div>
        <div ref={list} className="max-h-[400px] overflow-y-auto p-1">
          {flat.length === 0 && (
            <div className="py-6 text-center text-xs text-text-muted">
              {t("command_palette.no_results")}
            </div>
          )}
          {groups.map((g) => (
            <div key={g.group}>
              <div className="px-2 pt-2 pb-1 text-[10px] tracking-wide text-text-muted uppercase">
                {g.group}
              </div>
              {g.entries.map((e) => {
                index += 1;
                const i = index;
                return (
                  <button
                    type="button"
                    key={e.id}
                    data-index={i}
                    className={`block w-full truncate rounded px-2 py-1.5 text-left text-[13px] ${i === active ? "bg-bg-hover" : ""}`}
                    onMouseMove={() => setActive(i)}
                    onClick={() => void run(e)}
                  >
                    {e.label}
                  </button>
                );
              })}
            </div>
          ))}
        </div>
        <div className="flex gap-3 border-t border-border-subtle px-3 py-2 text-[10px] text-text-muted">
          {[
            ["↑↓", "components.command_palette.footer_select"],
            ["↵", "components.command_palette.footer_execute"],
            ["Esc", "components.command_palette.footer_close"],
            ["Ctrl+K", "components.command_palette.footer_open"],
          ].map(([k, key]) => (
            <span key={key}>
              <kbd className="rounded border border-border-subtle px-1 font-mono">{k}</kbd> {t(key)}
            </span>
          ))}
        </div>
      </div>
    </div>
  );
}

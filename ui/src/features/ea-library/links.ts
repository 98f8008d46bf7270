// External links of the EA library: only https links on the allowed domains (a back-end setting)
// leave the application, through the shell's open operation, else a new browser window.
import { toast } from "sonner";
import { commandApi } from "../../api/commandApi";
import { errorText } from "../../errors/errorText";
import { t } from "../../i18n";
import { openExternal } from "../../shell/window";

export interface LinkDomains {
  domains: string[];
  siteDomain: string;
}

// The two video platforms, each its main and short-link domain.
const YOUTUBE = ["youtube.com", "youtu.be"];
const BILIBILI = ["bilibili.com", "b23.tv"];

// Used while the setting cannot be read: the video sites alone.
const FALLBACK: LinkDomains = { domains: [...YOUTUBE, ...BILIBILI], siteDomain: "" };

let domainsOnce: Promise<LinkDomains> | null = null;

/** The allowed domains, read once per run from the back end. */
export function linkDomains(): Promise<LinkDomains> {
  domainsOnce ??= commandApi.eaLibraryLinkDomains().then(
    // The back end sends the domains trimmed and in lower case; an empty list means none is set.
    (r) =>
      r.domains.length ? { domains: r.domains, siteDomain: r.siteDomain.toLowerCase() } : FALLBACK,
    () => {
      domainsOnce = null;
      return FALLBACK;
    },
  );
  return domainsOnce;
}

const onDomain = (host: string, domain: string) =>
  !!domain && (host === domain || host.endsWith(`.${domain}`));

function hostOf(url: string): string | undefined {
  try {
    return new URL(url.trim()).hostname.trim().toLowerCase();
  } catch {
    return undefined;
  }
}

export type LinkCheck = { ok: true; href: string } | { ok: false; reason: string };

export function checkLink(url: string, domains: string[]): LinkCheck {
  let parsed: URL;
  try {
    parsed = new URL(url.trim());
  } catch {
    return { ok: false, reason: t("ea_library.url_invalid") };
  }
  if (parsed.protocol !== "https:") return { ok: false, reason: t("ea_library.url_https_only") };
  const host = parsed.hostname.trim().toLowerCase();
  if (!domains.some((d) => onDomain(host, d)))
    return { ok: false, reason: t("ea_library.url_untrusted") };
  return { ok: true, href: parsed.href };
}

export type VideoPlatform = "youtube" | "bilibili" | "site" | "external";

export function videoPlatform(url: string, siteDomain: string): VideoPlatform {
  const host = hostOf(url);
  if (!host) return "external";
  if (YOUTUBE.some((d) => onDomain(host, d))) return "youtube";
  if (BILIBILI.some((d) => onDomain(host, d))) return "bilibili";
  if (onDomain(host, siteDomain)) return "site";
  return "external";
}

/** The link when it may leave the application; otherwise a toast says why and nothing comes. */
async function allowedLink(url: string): Promise<string | null> {
  const check = checkLink(url, (await linkDomains()).domains);
  if (check.ok) return check.href;
  toast.error(t("ea_library.video.link_blocked", { reason: check.reason }));
  return null;
}

/** Opens a checked link; false (after a toast saying why) when it was refused or failed. */
export async function openSafeLink(url: string, onOpened?: () => void): Promise<boolean> {
  const href = await allowedLink(url);
  if (href === null) return false;
  try {
    await openExternal(href);
  } catch {
    try {
      // With "noopener" the browser hands back no window, so only a throw tells of a failure.
      window.open(href, "_blank", "noopener,noreferrer");
    } catch (err) {
      toast.error(t("ea_library.video.open_failed", { reason: errorText(err) }));
      return false;
    }
  }
  onOpened?.();
  return true;
}

/** Copies a link after the same check as opening it. */
export async function copySafeLink(url: string): Promise<boolean> {
  const href = await allowedLink(url);
  if (href === null) return false;
  try {
    await navigator.clipboard.writeText(href);
    toast.success(t("ea_library.video.link_copied"));
    return true;
  } catch {
    toast.error(t("ea_library.video.copy_failed"));
    return false;
  }
}

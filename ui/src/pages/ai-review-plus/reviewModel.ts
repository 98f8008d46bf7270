// What the AI review page decides without rendering: the model profiles and the stored choice,
// the review key, the kind of a failure, and the texts of the evidence cells.
import { isSignInRequired } from "../../errors/errorText";
import { formatCurrency, formatNumber } from "../../lib/format";
import { readStorage, writeStorage } from "../../lib/storage";

export interface ReviewProfile {
  id: string;
  group: "primary" | "additional";
  provider: string;
  model: string;
  reasoningEffort: string;
  reviewStrength: string;
  isDefault?: boolean;
}

const row = (
  id: string,
  group: ReviewProfile["group"],
  provider: string,
  model: string,
  effort: string,
): ReviewProfile => ({
  id,
  group,
  provider,
  model,
  reasoningEffort: effort,
  reviewStrength: effort,
});

export const PROFILES: ReviewProfile[] = [
  row("gpt55-low", "primary", "gpt", "gpt-5.5", "low"),
  { ...row("gpt55-medium", "primary", "gpt", "gpt-5.5", "medium"), isDefault: true },
  row("gpt55-high", "primary", "gpt", "gpt-5.5", "high"),
  row("gpt55-xhigh", "primary", "gpt", "gpt-5.5", "xhigh"),
  row("glm-flash", "additional", "glm", "glm-4-flash", "medium"),
  row("grok43-low", "additional", "gpt", "grok-4.3-low", "low"),
  row("grok43-medium", "additional", "gpt", "grok-4.3-medium", "medium"),
  row("grok43-high", "additional", "gpt", "grok-4.3-high", "high"),
];

export const DEFAULT_PROFILE_ID = "gpt55-medium";
export const PROFILE_STORAGE_KEY = "kovra.ai-review.profile";

export const profileById = (id: string): ReviewProfile =>
  PROFILES.find((p) => p.id === id) ??
  (PROFILES.find((p) => p.id === DEFAULT_PROFILE_ID) as ReviewProfile);

export const storedProfile = (): ReviewProfile =>
  profileById(readStorage(PROFILE_STORAGE_KEY) ?? "");
export const rememberProfile = (id: string): void => writeStorage(PROFILE_STORAGE_KEY, id);

const EFFORTS = new Set(["low", "medium", "high", "xhigh"]);

/** A model's reasoning effort in the reader's words; one the page does not know as it came. */
export const effortText = (effort: string, t: (key: string) => string): string =>
  EFFORTS.has(effort) ? t(`ai_review_plus.effort_${effort}`) : effort;

/** "profile_gpt55_medium_label" and its description sibling. */
export const profileTextKey = (p: ReviewProfile, part: "label" | "desc") =>
  `ai_review_plus.profile_${p.id.replace(/-/g, "_")}_${part}`;

export function reviewKey(
  sel: { accountId?: string; projectId?: string; filter?: unknown },
  initialBalance: number,
  p: ReviewProfile,
): unknown[] {
  return [
    "task:llm-review",
    sel.accountId ?? null,
    sel.projectId ?? null,
    sel.filter ?? null,
    initialBalance,
    p.id,
    p.provider,
    p.model,
    p.reasoningEffort,
    p.reviewStrength,
  ];
}

export interface QuotaView {
  label: string;
  limit: number;
  used: number;
  remaining: number;
  authenticated: boolean;
}

export const quotaUsedUp = (q: QuotaView | null | undefined): boolean => !!q && q.remaining <= 0;

export type ErrorKind = "auth" | "quota" | "network" | "service";

const NETWORK = /network|fetch|timed?\s*out|timeout|connection|connect|dns|socket|网络|连接|超时/;

export function errorKind(
  signInExpired: boolean,
  errors: (string | null | undefined)[],
  quota: QuotaView | null | undefined,
): ErrorKind {
  const texts = errors.filter((e): e is string => !!e);
  if (signInExpired || texts.some((e) => isSignInRequired(e))) return "auth";
  if (quotaUsedUp(quota)) return "quota";
  if (texts.some((e) => NETWORK.test(e.toLowerCase()))) return "network";
  return "service";
}

const finite = (v: unknown): v is number => typeof v === "number" && Number.isFinite(v);

export const percentText = (v: unknown): string => (finite(v) ? `${formatNumber(v)}%` : "—");
export const moneyText = (v: unknown): string => formatCurrency(finite(v) ? v : 0);

/** A change as shown beside a cell; nothing when it is not a finite number. */
export function deltaText(
  v: unknown,
  kind: "money" | "percent" | "pp" | "count",
  t: (key: string, values?: Record<string, unknown>) => string,
): string | null {
  if (!finite(v)) return null;
  const plus = v > 0 ? "+" : "";
  switch (kind) {
    case "money":
      return `${plus}${formatCurrency(v)}`;
    case "percent":
      return `${plus}${formatNumber(v)}%`;
    case "pp":
      return t("ai_review_plus.delta_pct_point", { v: `${plus}${formatNumber(v)}` });
    case "count":
      return t("ai_review_plus.delta_count", { v: `${plus}${Math.round(v)}` });
  }
}

// What the back end answers for the platform AI: the day's quota, and a review or an answer as the
// maker's AI service sends it, with the quota after the request.

/** The day's requests: the service's figures, or the local estimate when it cannot be reached. */
export type LlmQuota = {
  tier: string;
  label: string;
  limit: number;
  used: number;
  remaining: number;
  resetAt: string;
  authenticated: boolean;
  /** Where the figures come from; absent when the service gave none. */
  source?: string;
};

/**
 * A review, a comparison or an answer: the AI service's own members (`analysis`, `answer`, ...)
 * as it sends them, the material's members it did not echo, and the quota after the request.
 */
export type LlmReviewReply = {
  ok: true;
  quota: LlmQuota;
  analysis?: unknown;
  answer?: unknown;
  evidence?: unknown;
  account_count?: unknown;
  provider?: unknown;
  model?: unknown;
  reasoning_effort?: unknown;
  review_strength?: unknown;
  [key: string]: unknown;
};

/** The AI key commands: the platform holds the key, none is stored here. */
export type LlmKeyReply = { platformManaged?: true; saved: false };

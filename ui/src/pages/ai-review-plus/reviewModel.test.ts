// @vitest-environment jsdom
import i18next from "i18next";
import { beforeEach, describe, expect, it } from "vitest";
import { t as translate } from "../../i18n";
import {
  PROFILES,
  PROFILE_STORAGE_KEY,
  deltaText,
  effortText,
  errorKind,
  percentText,
  profileTextKey,
  storedProfile,
} from "./reviewModel";

const t = (key: string, v?: Record<string, unknown>) => `${key}:${JSON.stringify(v ?? {})}`;
const used = { label: "专业版", limit: 3, used: 3, remaining: 0, authenticated: true };

describe("AI review model", () => {
  beforeEach(() => localStorage.clear());

  it("restores the stored profile, the default for an unknown one", () => {
    expect(storedProfile().id).toBe("gpt55-medium");
    localStorage.setItem(PROFILE_STORAGE_KEY, "grok43-high");
    expect(storedProfile().group).toBe("additional");
    localStorage.setItem(PROFILE_STORAGE_KEY, "nope");
    expect(storedProfile().id).toBe("gpt55-medium");
    expect(profileTextKey(storedProfile(), "label")).toBe(
      "ai_review_plus.profile_gpt55_medium_label",
    );
  });

  it.each([
    [false, ["[AUTH.REQUIRED] x"], used, "auth"],
    [true, [], null, "auth"],
    [false, ["boom"], used, "quota"],
    [false, ["请求超时"], null, "network"],
    [false, ["Operation timed out"], null, "network"],
    [false, ["平台 AI 服务返回异常"], null, "service"],
  ] as const)("classifies %s %j as %s", (expired, errors, quota, kind) => {
    expect(errorKind(expired, [...errors], quota)).toBe(kind);
  });

  it("writes changes with their sign, and nothing for a missing one", () => {
    expect(deltaText(2.5, "percent", t)).toBe("+2.50%");
    expect(deltaText(-3, "count", t)).toBe('ai_review_plus.delta_count:{"v":"-3"}');
    expect(deltaText(Number.NaN, "money", t)).toBeNull();
    expect(percentText(undefined)).toBe("—");
  });
});

describe("reasoning efforts", () => {
  it.each([
    ["zh", ["低", "中", "高", "极高", "turbo"]],
    ["en", ["low", "medium", "high", "xhigh", "turbo"]],
  ])("read in %s, one the page does not know as it came", async (lang, words) => {
    void translate("common.empty");
    await i18next.changeLanguage(lang);
    const shown = ["low", "medium", "high", "xhigh", "turbo"].map((e) => effortText(e, translate));
    await i18next.changeLanguage("zh");
    expect(shown).toEqual(words);
  });

  it("are known for every profile the page offers", () => {
    const raw = PROFILES.filter(
      (p) => effortText(p.reasoningEffort, translate) === p.reasoningEffort,
    );
    expect(raw.map((p) => p.id)).toEqual([]);
  });
});

import { describe, expect, it } from "vitest";
import { t } from "../../i18n";
import {
  noteScope,
  notesQualityItem,
  previewOf,
  tagsOf,
  tagsText,
  titleMissing,
} from "./notesModel";

describe("note scope", () => {
  it.each([
    {
      case: "a loaded project wins over an active account",
      scope: { isProject: true, hasScope: true, projectId: "p1", accountId: "a1" },
      want: { projectId: "p1" },
    },
    {
      case: "an account alone",
      scope: { isProject: false, hasScope: true, accountId: "a1" },
      want: { accountId: "a1" },
    },
    {
      case: "nothing selected sends neither",
      scope: { isProject: false, hasScope: false },
      want: { accountId: undefined },
    },
  ])("$case", ({ scope, want }) => expect(noteScope(scope)).toEqual(want));
});

describe("tags and title", () => {
  it.each<[string, string[]]>([
    ["", []],
    [" a , , b ", ["a", "b"]],
    ["周复盘, 心态,教训", ["周复盘", "心态", "教训"]],
    [",,", []],
  ])("tags of %j", (text, tags) => expect(tagsOf(text)).toEqual(tags));

  it("writes tags back joined by a comma and a blank", () => {
    expect(tagsText(["a", "b"])).toBe("a, b");
  });

  it.each<[string, boolean]>([
    ["   ", true],
    ["", true],
    ["  复盘  ", false],
  ])("title %j missing: %s", (title, missing) => expect(titleMissing(title)).toBe(missing));
});

describe("card preview", () => {
  it("keeps 200 characters and marks the cut", () => {
    expect(previewOf("x".repeat(200))).toBe("x".repeat(200));
    expect(previewOf("y".repeat(201))).toBe(`${"y".repeat(200)}…`);
  });
});

describe("quality item", () => {
  it.each([
    [
      { isProject: true, hasScope: true },
      "ok",
      "新建笔记会归档到当前分析场景，适合记录项目级复盘。",
    ],
    [{ isProject: false, hasScope: true }, "ok", "新建笔记会归档到当前账户。"],
    [
      { isProject: false, hasScope: false },
      "missing",
      "请先选择账户或加载分析场景，再创建复盘笔记。",
    ],
  ] as const)("%j", (scope, level, detail) => {
    expect(notesQualityItem(scope, t)).toEqual({ label: "复盘归属", level, detail });
  });
});

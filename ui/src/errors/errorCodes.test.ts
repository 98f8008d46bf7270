import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { ErrorCode, PAGE_ERROR_CODES } from "./generated/errorCodes";

interface ListedCode {
  code: string;
  name: string;
  page?: boolean;
}

const repo = join(__dirname, "..", "..", "..");
const listed: ListedCode[] = JSON.parse(
  readFileSync(join(repo, "common", "errors", "error_codes.json"), "utf8"),
).codes;

describe("the page's error codes", () => {
  it("are the shared list's codes, by the same names and in its order", () => {
    expect(Object.entries(ErrorCode)).toEqual(listed.map((c) => [c.name, c.code]));
  });

  it("with a text of the page's own exactly where the list says so", () => {
    expect(PAGE_ERROR_CODES).toEqual(listed.filter((c) => c.page === true).map((c) => c.code));
  });

  it("are written from the current list", () => {
    const script = join(repo, "scripts", "gen-error-codes.py");
    expect(() => execFileSync("python3", [script, "--check"], { stdio: "pipe" })).not.toThrow();
  }, 60_000);
});

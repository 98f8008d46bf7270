// Every client method the application calls answers a declared type: a method still answering
// `any` may exist for commands nothing reads, but the first source that calls it fails here
// until its manifest entry names a `result`.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";
import { describe, expect, it } from "vitest";

const root = join(__dirname, "..");
const generated = join(__dirname, "generated", "commands.ts");

/** The client's methods and the type each answers, read from the generated interface. */
function answerTypes(text: string): Map<string, string> {
  const body = text.slice(text.indexOf("export interface CommandApi"));
  const out = new Map<string, string>();
  for (const m of body.matchAll(/^ {2}([A-Za-z0-9_]+)\(.*\): Promise<(.+)>;$/gm))
    out.set(m[1], m[2]);
  return out;
}

/** The application's sources: no tests, nothing generated. */
function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const p = join(dir, name);
    if (statSync(p).isDirectory()) return name === "generated" ? [] : sources(p);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [p] : [];
  });
}

type Source = { path: string; text: string };

/** The methods of `names` a source names as a word, with the files naming each. */
function callers(names: string[], files: Source[]): Map<string, string[]> {
  const out = new Map<string, string[]>();
  const word = new RegExp(`\\b(${names.join("|")})\\b`, "g");
  for (const { path, text } of files) {
    for (const m of text.matchAll(word)) {
      const seen = out.get(m[1]) ?? [];
      if (!seen.includes(path)) out.set(m[1], [...seen, path]);
    }
  }
  return out;
}

const readSources = (): Source[] =>
  sources(root).map((file) => ({ path: relative(root, file), text: readFileSync(file, "utf8") }));

describe("typed answers", () => {
  const types = answerTypes(readFileSync(generated, "utf8"));

  it("reads the client's methods and their answers", () => {
    // Guards the reading itself: a changed layout of the generated file must not pass as empty.
    expect(types.size).toBeGreaterThan(200);
    expect(types.get("getDistribution")).toBe("DistributionReply");
  });

  it("tells a call of a method from a longer name", () => {
    const files = [
      { path: "a.ts", text: "await commandApi.getThing(accountId);" },
      { path: "b.ts", text: "const getThingLater = 1; const { getThing } = commandApi;" },
      { path: "c.ts", text: "getThingElse();" },
    ];
    expect(Object.fromEntries(callers(["getThing"], files))).toEqual({
      getThing: ["a.ts", "b.ts"],
    });
  });

  it("has no method answering any that a source calls", () => {
    const untyped = [...types].filter(([, t]) => t === "any").map(([name]) => name);
    const called = untyped.length ? callers(untyped, readSources()) : new Map();
    expect(Object.fromEntries(called)).toEqual({});
  });
});

// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { runQueue } from "./figureQueue";

const ids = (n: number) => Array.from({ length: n }, (_, i) => `a${i}`);

describe("fetch queue", () => {
  it.each<[string, string[], number, number]>([
    ["ten ids four at a time", ids(10), 4, 4],
    ["fewer ids than the width", ids(2), 4, 2],
    ["one at a time", ids(5), 1, 1],
    ["a width of nought as one", ids(3), 0, 1],
    ["no ids", [], 4, 0],
  ])("%s", async (_, list, width, peak) => {
    let inFlight = 0;
    let most = 0;
    const started: string[] = [];
    const done: string[] = [];
    await runQueue(
      list,
      width,
      async (id) => {
        started.push(id);
        most = Math.max(most, ++inFlight);
        // Later ids answer sooner, so answers arrive out of order.
        await new Promise((r) => setTimeout(r, list.length - list.indexOf(id)));
        inFlight--;
        return id.toUpperCase();
      },
      (id, outcome) => {
        expect(outcome).toEqual({ ok: true, value: id.toUpperCase() });
        done.push(id);
      },
    );
    expect(most).toBe(peak);
    expect(started).toEqual(list);
    expect([...done].sort()).toEqual([...list].sort());
  });

  it("reports each failure on its own id and goes on with the rest", async () => {
    const outcomes: Record<string, unknown> = {};
    await runQueue(
      ["good", "bad", "also-good"],
      2,
      async (id) => {
        if (id === "bad") throw new Error("engine said no");
        return 1;
      },
      (id, outcome) =>
        (outcomes[id] = outcome.ok ? outcome.value : (outcome.error as Error).message),
    );
    expect(outcomes).toEqual({ good: 1, bad: "engine said no", "also-good": 1 });
  });
});

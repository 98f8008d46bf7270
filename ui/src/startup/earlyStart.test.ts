import { beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../lib/render-hook.testing";

// The stream and the command bridge, answered by hand in each case.
const world = {
  opening: deferred<{ engineReady?: boolean }>(),
  listens: new Map<string, ReturnType<typeof deferred<() => void>>>(),
  handlers: new Map<string, (p: unknown) => void>(),
  ensure: deferred<unknown>(),
  asked: [] as string[],
};
vi.mock("../shell/events", () => ({
  openStream: () => world.opening.promise,
  listen: (name: string, handler: (p: unknown) => void) => {
    const d = deferred<() => void>();
    world.listens.set(name, d);
    world.handlers.set(name, handler);
    return d.promise;
  },
}));
vi.mock("../api/client", () => ({
  invokeCommand: (command: string) => {
    world.asked.push(command);
    return world.ensure.promise;
  },
}));

const names = ["progress", "status"];
const settle = () => new Promise((r) => setTimeout(r, 0));
const settledState = async (p: Promise<unknown>) => {
  let state = "pending";
  p.then(
    () => (state = "resolved"),
    () => (state = "rejected"),
  );
  await settle();
  return state;
};

let early: typeof import("./earlyStart");
beforeEach(async () => {
  Object.assign(world, {
    opening: deferred(),
    listens: new Map(),
    handlers: new Map(),
    ensure: deferred(),
    asked: [],
  });
  vi.resetModules();
  early = await import("./earlyStart");
  early.startEngineEarly(names);
});

describe("the engine's start asked for by the entry", () => {
  it("asks for readiness once every listener is in place, failed ones included", async () => {
    world.listens.get("progress")!.resolve(() => undefined);
    await settle();
    expect(world.asked).toEqual([]);
    world.listens.get("status")!.reject(new Error("event stream unavailable"));
    await settle();
    expect(world.asked).toEqual(["kovra_ensure_sidecar_ready"]);
    early.startEngineEarly(names);
    expect(world.listens.size).toBe(2);
  });

  it.each<[string, { engineReady?: boolean } | Error, "answer" | "failure", string]>([
    ["a stream opened with the engine answering", { engineReady: true }, "failure", "resolved"],
    ["a stream opened before the engine answers", {}, "answer", "resolved"],
    ["a stream opened before the engine answers", {}, "failure", "rejected"],
    ["a stream that failed to open", new Error("down"), "failure", "rejected"],
  ])("settles on %s and the readiness %s", async (_, opening, ensure, expected) => {
    names.forEach((n) => world.listens.get(n)!.resolve(() => undefined));
    const start = early.takeEarlyEngineStart()!;
    if (opening instanceof Error) world.opening.reject(opening);
    else world.opening.resolve(opening);
    if (opening instanceof Error || opening.engineReady !== true)
      expect(await settledState(start)).toBe("pending");
    if (ensure === "answer") world.ensure.resolve(null);
    else world.ensure.reject({ code: "SIDECAR", message: "启动失败" });
    expect(await settledState(start)).toBe(expected);
    expect(early.takeEarlyEngineStart()).toBeNull();
  });

  it("holds what the events bring until the start sequence hands them over, in order", async () => {
    const seen: unknown[] = [];
    const send = world.handlers.get("status")!;
    send({ status: "starting" });
    const listening = early.takeEarlyListener("status", (p) => seen.push(p));
    expect(listening).toBe(world.listens.get("status")!.promise);
    send({ status: "ready" });
    expect(seen).toEqual([]);
    early.handOverHeldEvents();
    expect(seen).toEqual([{ status: "starting" }, { status: "ready" }]);
    send({ status: "crashed" });
    expect(seen).toHaveLength(3);
    expect(early.takeEarlyListener("status", () => undefined)).toBeNull();
    expect(early.takeEarlyListener("task", () => undefined)).toBeNull();
  });
});

// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";

const invoke = vi.fn();
vi.mock("./ipc", () => ({ invoke: (...a: unknown[]) => invoke(...a) }));

// A stream the test opens, fails or feeds by hand.
class FakeSource {
  static last: FakeSource | null = null;
  listeners = new Map<string, ((e: { data: string }) => void)[]>();
  onerror: (() => void) | null = null;
  closed = false;
  constructor(readonly url: string) {
    FakeSource.last = this;
  }
  addEventListener(name: string, fn: (e: { data: string }) => void) {
    this.listeners.set(name, [...(this.listeners.get(name) ?? []), fn]);
  }
  removeEventListener(name: string, fn: (e: { data: string }) => void) {
    this.listeners.set(
      name,
      (this.listeners.get(name) ?? []).filter((f) => f !== fn),
    );
  }
  send(name: string, data: string) {
    (this.listeners.get(name) ?? []).forEach((f) => f({ data }));
  }
  close() {
    this.closed = true;
  }
}
vi.stubGlobal("EventSource", FakeSource);

let events: typeof import("./events");
beforeEach(async () => {
  invoke.mockReset();
  vi.resetModules();
  events = await import("./events");
});

describe("listening on the page's event stream", () => {
  it("asks for the listener beside the stream's opening and hears its events", async () => {
    invoke.mockResolvedValue(7);
    const heard: unknown[] = [];
    const off = events.listen("kovra-sidecar-status", (p) => heard.push(p));
    expect(invoke).toHaveBeenCalledWith("plugin:event|listen", {
      event: "kovra-sidecar-status",
      stream: expect.stringMatching(/^page-/),
    });
    const source = FakeSource.last!;
    source.send("kovra-stream-open", '{"engineReady":true}');
    (await off)();
    expect(invoke).toHaveBeenLastCalledWith("plugin:event|unlisten", {
      event: "kovra-sidecar-status",
      eventId: 7,
    });
    source.send("kovra-sidecar-status", '{"status":"ready"}');
    expect(heard).toEqual([]);
  });

  it.each<[string, string, boolean]>([
    ["the engine answering", '{"engineReady":true}', true],
    ["nothing of the engine", "{}", false],
    ["a block it cannot read", "{", false],
  ])("tells an opening block with %s", async (_, data, engineReady) => {
    const opening = events.openStream();
    FakeSource.last!.send("kovra-stream-open", data);
    expect((await opening).engineReady === true).toBe(engineReady);
  });

  it("takes a registered listener back when the stream fails to open", async () => {
    invoke.mockResolvedValue(3);
    const listening = events.listen("kovra-task-progress", () => undefined);
    FakeSource.last!.onerror!();
    await expect(listening).rejects.toThrow("event stream unavailable");
    await new Promise((r) => setTimeout(r, 0));
    expect(FakeSource.last!.closed).toBe(true);
    expect(invoke).toHaveBeenLastCalledWith("plugin:event|unlisten", {
      event: "kovra-task-progress",
      eventId: 3,
    });
  });
});

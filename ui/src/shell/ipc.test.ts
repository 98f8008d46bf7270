// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke } from "./ipc";
import { errorText } from "../errors/errorText";

const answer = (status: number, body: string) => vi.fn(async () => new Response(body, { status }));

afterEach(() => vi.unstubAllGlobals());

describe("invoke over the loopback bridge", () => {
  it("posts the arguments to the percent-encoded command path", async () => {
    const fetchMock = answer(200, "5");
    vi.stubGlobal("fetch", fetchMock);
    expect(await invoke("plugin:event|listen", { event: "e", stream: "s" })).toBe(5);
    const [url, init] = fetchMock.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe("/ipc/plugin%3Aevent%7Clisten");
    expect(init.body).toBe('{"event":"e","stream":"s"}');
  });

  it("sends an empty body without arguments and reads null for an empty answer", async () => {
    const fetchMock = answer(200, "");
    vi.stubGlobal("fetch", fetchMock);
    expect(await invoke("kovra_app_info")).toBeNull();
    expect((fetchMock.mock.calls[0] as unknown as [string, RequestInit])[1].body).toBeUndefined();
  });

  it.each<[string, unknown]>([
    ['{"code":"RPC.TIMEOUT","message":"x"}', { code: "RPC.TIMEOUT", message: "x" }],
    ['"dialog unavailable"', "dialog unavailable"],
    ["plain text", "plain text"],
  ])("rejects a 400 with its value: %s", async (body, value) => {
    vi.stubGlobal("fetch", answer(400, body));
    await expect(invoke("kovra_x")).rejects.toEqual(value);
  });

  it("turns a lost connection and other statuses into the error display's own texts", async () => {
    vi.stubGlobal(
      "fetch",
      vi.fn(async () => Promise.reject(new TypeError("Failed to fetch"))),
    );
    const lost = await invoke("kovra_x").catch((e) => e);
    expect(errorText(lost)).toBe("网络连接异常，请检查网络后重试。");
    vi.stubGlobal("fetch", answer(403, "forbidden"));
    const refused = await invoke("kovra_x").catch((e) => e);
    expect(errorText(refused)).toBe("操作未完成，请重试；如果反复出现，请导出诊断信息。");
  });
});

// @vitest-environment jsdom
import { act } from "react";
import { describe, expect, it } from "vitest";
import { renderHook } from "../../lib/render-hook.testing";
import { LEVERAGES } from "./marginModel";
import { useAssumedLeverage } from "./useAssumedLeverage";

type Props = { scope: string; leverage: number };

describe("the assumed leverage", () => {
  it("sends an off-chip basis leverage as it is, and holds a chip until the basis moves", async () => {
    const h = await renderHook((p: Props) => useAssumedLeverage(p.scope, p.leverage), {
      scope: "account:a",
      leverage: 30,
    });
    expect(h.current[0]).toBe(30);
    expect(LEVERAGES.includes(h.current[0])).toBe(false);
    await act(async () => h.current[1](200));
    expect(h.current[0]).toBe(200);
    await h.rerender({ scope: "account:a", leverage: 30 });
    expect(h.current[0]).toBe(200);
    await h.rerender({ scope: "account:b", leverage: 30 });
    expect(h.current[0]).toBe(30);
    await act(async () => h.current[1](500));
    await h.rerender({ scope: "account:b", leverage: 50 });
    expect(h.current[0]).toBe(50);
    await h.unmount();
  });
});

// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { createMemoryRouter, RouterProvider } from "react-router-dom";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { useAuthStore } from "../../stores/authStore";
import { AccountCard, displayName } from "./AccountCard";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let root: Root | null = null;
let container: HTMLElement;

beforeAll(async () => {
  const { initTranslations } = await import("../../i18n");
  initTranslations();
});

afterEach(async () => {
  await act(async () => root?.unmount());
  container.remove();
  useAuthStore.setState({ state: null, loading: false });
});

async function open(entry: string) {
  const router = createMemoryRouter([{ path: "*", element: <AccountCard /> }], {
    initialEntries: [entry],
  });
  container = document.createElement("div");
  document.body.appendChild(container);
  root = createRoot(container);
  await act(async () => root!.render(<RouterProvider router={router} />));
  return router;
}

const q = (id: string) => document.querySelector(`[data-testid="${id}"]`) as HTMLElement | null;

function type(input: HTMLInputElement, value: string) {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")!.set!;
  setter.call(input, value);
  input.dispatchEvent(new Event("input", { bubbles: true }));
}

describe("web-account card", () => {
  it("opens the sign-in dialog for ?login=1 and takes the parameter out of the address", async () => {
    const router = await open("/settings?login=1&tab=x");
    expect(q("sign-in-dialog")).not.toBeNull();
    expect(router.state.location.search).toBe("?tab=x");
    expect(router.state.historyAction).toBe("REPLACE");
  });

  it("signs in with the name as typed once both fields are filled", async () => {
    const login = vi.fn(async () => {
      useAuthStore.setState({ state: { authenticated: true, user: { nickname: "小明" } } });
    });
    useAuthStore.setState({ login });
    await open("/settings");
    expect(q("settings-account-name")?.textContent).toBe("未登录");
    await act(async () => q("settings-account-login")!.click());
    const submit = q("sign-in-submit") as HTMLButtonElement;
    expect(submit.disabled).toBe(true);
    await act(async () => type(q("sign-in-username") as HTMLInputElement, " trader "));
    await act(async () => type(q("sign-in-password") as HTMLInputElement, "   "));
    expect(submit.disabled).toBe(false);
    await act(async () => submit.click());
    expect(login).toHaveBeenCalledWith(" trader ", "   ");
    expect(q("sign-in-dialog")).toBeNull();
    expect(q("settings-account-name")?.textContent).toBe("小明");
  });

  it("names the user by nickname, user name or e-mail", () => {
    expect(displayName({ nickname: " ", username: "u", email: "e" })).toBe("u");
    expect(displayName({ email: "e" })).toBe("e");
    expect(displayName(null)).toBeNull();
  });
});

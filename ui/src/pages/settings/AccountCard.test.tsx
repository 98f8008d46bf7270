// @vitest-environment jsdom
import { act } from "react";
import { createRoot, type Root } from "react-dom/client";
import { createMemoryRouter, RouterProvider } from "react-router-dom";
import i18next from "i18next";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { useAuthStore } from "../../stores/authStore";
import { errorText } from "../../errors/errorText";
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
  useAuthStore.setState({ state: null, loading: false, notices: [] });
  await i18next.changeLanguage("zh");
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

// A repair of the data protection key is told once by the back end; the card keeps saying it, in
// the reader's language, until the user closes it, and a later state does not take it away.
describe("data protection notices on the account card", () => {
  const replaced = {
    authenticated: false,
    user: null,
    expiresAt: null,
    deviceId: "device-1",
    message: "本机数据保护密钥已损坏，已另存为 local-secret.key.damaged 并换用新密钥；…",
    notices: [
      { code: "PROTECT.KEY_REPLACED", detail: "local-secret.key.damaged" },
      { code: "PROTECT.KEY_FOLDER_TIGHTENED", detail: "777" },
      { code: "SOMETHING.ELSE", detail: "x" },
    ],
  };

  it.each([
    ["zh", "本机数据保护密钥已损坏，已另存为 local-secret.key.damaged", "权限 777"],
    ["en", "it was kept as local-secret.key.damaged and a new key made", "(mode 777)"],
  ])("says both repairs in %s and keeps them until closed", async (lang, key, folder) => {
    await i18next.changeLanguage(lang);
    const authState = vi.fn(async () => replaced);
    const later = { authenticated: true, user: { nickname: "小明" }, message: null, notices: [] };
    useAuthStore.setState({
      login: vi.fn(async () => useAuthStore.setState({ state: later })),
    });
    const { commandApi } = await import("../../api/commandApi");
    const spy = vi.spyOn(commandApi, "authState").mockImplementation(authState);
    await useAuthStore.getState().refresh();
    spy.mockRestore();
    await open("/settings");
    const notice = q("settings-account-notice");
    expect(notice).not.toBeNull();
    const lines = [...notice!.querySelectorAll("p")].map((p) => p.textContent);
    expect(lines).toHaveLength(2);
    expect(lines[0]).toContain(key);
    expect(lines[1]).toContain(folder);
    // A state without notices leaves them shown.
    await act(async () => useAuthStore.setState({ state: later }));
    expect(q("settings-account-notice")).not.toBeNull();
    await act(async () => q("settings-account-notice-close")!.click());
    expect(q("settings-account-notice")).toBeNull();
    expect(useAuthStore.getState().notices).toEqual([]);
  });

  it("shows nothing for a state without notices", async () => {
    useAuthStore.setState({ state: { authenticated: false, message: "未登录", notices: [] } });
    await open("/settings");
    expect(q("settings-account-notice")).toBeNull();
  });

  it("words a key folder that could not be used, by its reason, in the sign-in dialog", async () => {
    const refusal = {
      code: "PROTECT.KEY_FOLDER",
      message: "本机敏感数据保护失败: 密钥文件夹 Kovra/protect 不是文件夹，…",
      detail: { reason: "not_a_folder" },
    };
    useAuthStore.setState({
      login: vi.fn(async () => {
        throw refusal;
      }),
    });
    await open("/settings?login=1");
    await act(async () => type(q("sign-in-username") as HTMLInputElement, "trader"));
    await act(async () => type(q("sign-in-password") as HTMLInputElement, "pw"));
    await act(async () => (q("sign-in-submit") as HTMLButtonElement).click());
    expect(q("sign-in-error")?.textContent).toBe(
      "密钥文件夹 Kovra/protect 不是文件夹，无法安全保存网站账号登录状态；请删除它后重试。",
    );
  });
});

describe("key folder refusals in every language", () => {
  afterEach(() => i18next.changeLanguage("zh"));
  it.each([
    ["zh", "another_user", "属于其他用户"],
    ["zh", "cannot_tighten", "无法收紧权限"],
    ["zh-TW", "another_user", "金鑰資料夾 Kovra/protect 屬於其他使用者"],
    ["en", "not_a_folder", "is not a folder"],
    ["en", "cannot_tighten", "could not be narrowed"],
  ])("%s %s", async (lang, reason, words) => {
    await i18next.changeLanguage(lang);
    // Traditional Chinese is the Simplified text as the page converts it when shown.
    const { shownText, startTraditionalConversion } = await import("../../i18n/zhHant");
    if (lang === "zh-TW") await startTraditionalConversion();
    const text = errorText({ code: "PROTECT.KEY_FOLDER", message: "x", detail: { reason } });
    expect(shownText(text)).toContain(words);
  });

  it("keeps the back end's words for a reason it does not know", () => {
    const message = "本机敏感数据保护失败: 密钥文件夹 Kovra/protect 出了别的问题";
    expect(errorText({ code: "PROTECT.KEY_FOLDER", message, detail: { reason: "new" } })).toBe(
      message,
    );
  });
});

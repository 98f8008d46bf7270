// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { moveMutationEpoch } from "../../api/epoch.testing";
import { flush, renderHook } from "../../lib/render-hook.testing";
import { useAppStore } from "../../stores/appStore";
import type { NoteScopeInput } from "./notesModel";

const api = vi.hoisted(() => ({
  listNotes: vi.fn(),
  listNoteTemplates: vi.fn(async () => ({ templates: [] })),
  createNote: vi.fn(async () => ({})),
}));
vi.mock("../../api/commandApi", () => ({ commandApi: api }));
vi.mock("../../frame/ConfirmProvider", () => ({ useConfirm: () => async () => true }));
vi.mock("sonner", () => ({ toast: { success: vi.fn(), error: vi.fn(), warning: vi.fn() } }));

const { useNotes } = await import("./useNotes");
const { page } = await import("./page");

const note = (id: string) => ({ id, title: id, content_md: "", tags: [], updated_at: "" });
const account: NoteScopeInput = { isProject: false, hasScope: true, accountId: "a1" };

beforeEach(() => {
  vi.clearAllMocks();
  useAppStore.setState({ sidecarStatus: "ready" });
});

describe("journal list", () => {
  it("sends one request per keystroke and shows only the latest answer", async () => {
    const answers: ((v: unknown) => void)[] = [];
    api.listNotes.mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    const h = await renderHook((s: NoteScopeInput) => useNotes(s), account);
    act(() => {
      h.current.setKeyword("x");
    });
    await flush();
    act(() => {
      h.current.setKeyword("xa");
    });
    await flush();
    expect(api.listNotes.mock.calls.map((c) => c[2])).toEqual([undefined, "x", "xa"]);
    answers[2]({ items: [note("latest")] });
    await flush();
    answers[1]({ items: [note("older")] });
    answers[0]({ items: [note("first")] });
    await flush();
    expect(h.current.notes.map((n) => n.id)).toEqual(["latest"]);
  });

  it("reads the list again after a write anywhere, such as a restored backup", async () => {
    api.listNotes.mockResolvedValueOnce({ items: [note("gone")] });
    const h = await renderHook((s: NoteScopeInput) => useNotes(s), account);
    await flush();
    expect(h.current.notes.map((n) => n.id)).toEqual(["gone"]);
    api.listNotes.mockClear();
    api.listNotes.mockResolvedValue({ items: [] });
    moveMutationEpoch();
    await flush();
    expect(api.listNotes).toHaveBeenCalledWith(undefined, "a1", undefined);
    expect(h.current.notes).toEqual([]);
    await h.unmount();
  });

  it("files under the project alone when one is loaded", async () => {
    api.listNotes.mockResolvedValue({ items: [] });
    const h = await renderHook((s: NoteScopeInput) => useNotes(s), {
      isProject: true,
      hasScope: true,
      projectId: "p1",
      accountId: "a1",
    });
    await flush();
    expect(api.listNotes).toHaveBeenLastCalledWith("p1", undefined, undefined);
    act(() => {
      h.current.setForm({ title: "  周复盘 ", content: "c", tags: " a , , b ", template: "" });
    });
    await flush();
    await act(async () => {
      await h.current.create();
    });
    expect(api.createNote).toHaveBeenCalledWith(
      "  周复盘 ",
      "c",
      "p1",
      undefined,
      "",
      undefined,
      undefined,
      ["a", "b"],
    );
  });

  it("sends nothing for a blank title", async () => {
    api.listNotes.mockResolvedValue({ items: [] });
    const h = await renderHook((s: NoteScopeInput) => useNotes(s), account);
    act(() => {
      h.current.setForm({ title: "   ", content: "", tags: "", template: "" });
    });
    await flush();
    await act(async () => {
      await h.current.create();
    });
    expect(api.createNote).not.toHaveBeenCalled();
  });

  it("keeps the list without an error while the engine is stopped", async () => {
    api.listNotes.mockResolvedValue({ items: [note("n1")] });
    const h = await renderHook((s: NoteScopeInput) => useNotes(s), account);
    await flush();
    useAppStore.setState({ sidecarStatus: "stopped" });
    await flush();
    expect(h.current.notes.map((n) => n.id)).toEqual(["n1"]);
    expect(h.current.error).toBeNull();
    expect(h.current.loading).toBe(false);
  });
});

describe("the journal asked for at the click", () => {
  it.each<[string, NoteScopeInput]>([
    ["an account", account],
    ["a project", { isProject: true, hasScope: true, projectId: "p1" }],
  ])("asks with the page's own first read for %s", async (_, scope) => {
    api.listNotes.mockResolvedValue({ items: [] });
    await page.warmup!.ahead!({ accountId: scope.accountId, projectId: scope.projectId });
    const ahead = api.listNotes.mock.calls.at(-1);
    const asked = api.listNotes.mock.calls.length;
    const h = await renderHook((s: NoteScopeInput) => useNotes(s), scope);
    await flush();
    // Hooks of earlier cases may read again too: the page's own read is among the new calls.
    expect(api.listNotes.mock.calls.slice(asked)).toContainEqual(ahead);
    await h.unmount();
  });
});

// Picking files: the native dialog where a window hosts the page, else the page's own file input
// and an upload.
import { invoke } from "./ipc";

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  title?: string;
  filters?: DialogFilter[];
  multiple?: boolean;
}

// The native dialog answers a path, a list of paths or null; without a window it rejects
// with "dialog unavailable" and callers fall back to pickAndUploadFile.
export function openFileDialog(options: OpenDialogOptions): Promise<string | string[] | null> {
  return invoke<string | string[] | null>("plugin:dialog|open", {
    options: {
      title: options.title,
      filters: options.filters,
      multiple: options.multiple ?? false,
      directory: false,
    },
  });
}

export function firstPath(answer: string | string[] | null | undefined): string | null {
  if (Array.isArray(answer)) return answer.length > 0 ? answer[0] : null;
  return typeof answer === "string" && answer !== "" ? answer : null;
}

export async function uploadFile(file: File): Promise<string> {
  const response = await fetch(`/upload?name=${encodeURIComponent(file.name)}`, {
    method: "POST",
    credentials: "same-origin",
    headers: { "Content-Type": "application/octet-stream" },
    body: file,
  });
  const text = await response.text();
  if (!response.ok) {
    let value: unknown = text;
    try {
      value = JSON.parse(text);
    } catch {
      // keep text
    }
    throw value;
  }
  const body = JSON.parse(text) as { path?: unknown };
  if (typeof body.path !== "string") throw new Error("upload answered without a path");
  return body.path;
}

// Opens the page's own file input; resolves with the chosen file or null when cancelled.
export function pickLocalFile(accept: string): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = accept;
    input.style.display = "none";
    let done = false;
    const finish = (file: File | null) => {
      if (done) return;
      done = true;
      input.remove();
      resolve(file);
    };
    input.addEventListener("change", () =>
      finish(input.files && input.files[0] ? input.files[0] : null),
    );
    input.addEventListener("cancel", () => finish(null));
    document.body.appendChild(input);
    input.click();
  });
}

// Page side of the loopback bridge: POST /ipc/<name> with the JSON argument object.
// A 400 carries the rejection value exactly as the caller must see it.

export class BridgeError extends Error {
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
    this.name = "BridgeError";
  }
}

export async function invoke<T = unknown>(command: string, args?: unknown): Promise<T> {
  const init: RequestInit = {
    method: "POST",
    credentials: "same-origin",
    headers: { "Content-Type": "application/json" },
  };
  if (args !== undefined) init.body = JSON.stringify(args);
  let response: Response;
  try {
    response = await fetch(`/ipc/${encodeURIComponent(command)}`, init);
  } catch (err) {
    // Tagged so that the error display shows its network text rather than the browser's words.
    throw new BridgeError(
      `[IO] connection to the back end failed: ${err instanceof Error ? err.message : String(err)}`,
      0,
    );
  }
  const text = await response.text();
  if (response.ok) return (text === "" ? null : JSON.parse(text)) as T;
  if (response.status === 400) {
    let value: unknown = text;
    try {
      value = JSON.parse(text);
    } catch {
      // plain text rejection stays text
    }
    throw value;
  }
  throw new BridgeError(
    `[IO] the back end answered ${response.status}${text ? `: ${text}` : ""}`,
    response.status,
  );
}

// A comma-separated text typed by the user as its items: each trimmed, empty ones dropped.
export const splitCommaList = (text: string): string[] =>
  text
    .split(",")
    .map((s) => s.trim())
    .filter((s) => s !== "");

// The danger banner of a failed read or write of saved records.
export function ErrorBanner({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <div
      className="rounded border border-danger/40 bg-danger/10 px-3 py-2 text-sm text-danger"
      role="alert"
    >
      {text}
    </div>
  );
}

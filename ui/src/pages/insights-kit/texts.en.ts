// Texts shared by the insight pages.
const texts: Record<string, string> = {
  "insights_plus.shared.load_failed": "Failed to load",
  "insights_plus.shared.loading": "Loading…",
};

export default texts;

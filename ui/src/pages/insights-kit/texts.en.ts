// Texts shared by the insight pages.
const texts: Record<string, string> = {
  "insights_kit.load_failed": "Failed to load",
  "insights_kit.loading": "Loading…",
};

export default texts;

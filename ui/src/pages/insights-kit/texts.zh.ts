// Texts shared by the insight pages.
const texts: Record<string, string> = {
  "insights_plus.shared.load_failed": "加载失败",
  "insights_plus.shared.loading": "加载中…",
};

export default texts;

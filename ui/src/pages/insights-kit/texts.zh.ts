// Texts shared by the insight pages.
const texts: Record<string, string> = {
  "insights_kit.load_failed": "加载失败",
  "insights_kit.loading": "加载中…",
};

export default texts;

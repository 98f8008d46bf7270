// 手数 × 盈亏页的中文文本。
const texts: Record<string, string> = {
  "daily.lotPnl.bucket_title": "手数分档分析",
  "daily.lotPnl.col_avg": "平均盈亏",
  "daily.lotPnl.col_count": "笔数",
  "daily.lotPnl.col_range": "手数区间",
  "daily.lotPnl.col_total": "总盈亏",
  "daily.lotPnl.col_winrate": "胜率",
  "daily.lotPnl.heavy": "重仓 (≥{{n}} 手)",
  "daily.lotPnl.light": "轻仓 (<{{n}} 手)",
  "daily.lotPnl.regression": "斜率 {{slope}} · R² {{r2}}",
  "daily.lotPnl.scatter_title": "手数 × 盈亏 散点",
  "daily.lotPnl.sub_hint": "{{n}} 笔，胜率 {{wr}}",
  "daily.lotPnl.x_label": "手数",
  "daily.lotPnl.y_label": "盈亏 ({{currency}})",
};
export default texts;

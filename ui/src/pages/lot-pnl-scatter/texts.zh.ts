// 手数 × 盈亏页的中文文本。
const texts: Record<string, string> = {
  "lot_pnl_scatter.bucket_title": "手数分档分析",
  "lot_pnl_scatter.col_avg": "平均盈亏",
  "lot_pnl_scatter.col_count": "笔数",
  "lot_pnl_scatter.col_range": "手数区间",
  "lot_pnl_scatter.col_total": "总盈亏",
  "lot_pnl_scatter.col_winrate": "胜率",
  "lot_pnl_scatter.heavy": "重仓 (≥{{n}} 手)",
  "lot_pnl_scatter.light": "轻仓 (<{{n}} 手)",
  "lot_pnl_scatter.regression": "斜率 {{slope}} · R² {{r2}}",
  "lot_pnl_scatter.scatter_title": "手数 × 盈亏 散点",
  "lot_pnl_scatter.sub_hint": "{{n}} 笔，胜率 {{wr}}",
  "lot_pnl_scatter.x_label": "手数",
  "lot_pnl_scatter.y_label": "盈亏 ({{currency}})",
};
export default texts;

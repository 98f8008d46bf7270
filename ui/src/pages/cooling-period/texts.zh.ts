// 冷静期页的简体中文文本。
const texts: Record<string, string> = {
  "daily.cooling.after_loss_5min": "亏损后 5 分钟内再开仓",
  "daily.cooling.bucket_title": "按间隔时长分组 (亏后 vs 盈后)",
  "daily.cooling.calm_period": "平静期 (≥30 分钟) 后开仓",
  "daily.cooling.col_after_loss": "亏后 (笔数/胜率/均值)",
  "daily.cooling.col_after_win": "盈后 (笔数/胜率/均值)",
  "daily.cooling.col_gap": "间隔",
  "daily.cooling.col_total": "总数",
  "daily.cooling.col_winrate": "胜率",
  "daily.cooling.edge_loss": "优势损失",
  "daily.cooling.edge_loss_hint": "平静期胜率 − 报复性交易胜率",
  "daily.cooling.gap_wait": "→ 等待 {{gap}} →",
  "daily.cooling.prev_loss": "前一笔亏损 {{v}}",
  "daily.cooling.samples_title": "报复性交易失败 (亏损最大的 10 笔)",
  "daily.cooling.sub_hint": "{{n}} 笔, 均值 {{avg}}",
};

export default texts;

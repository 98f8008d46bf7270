// 冷静期页的简体中文文本。
const texts: Record<string, string> = {
  "cooling_period.after_loss_5min": "亏损后 5 分钟内再开仓",
  "cooling_period.bucket_title": "按间隔时长分组 (亏后 vs 盈后)",
  "cooling_period.calm_period": "平静期 (≥30 分钟) 后开仓",
  "cooling_period.col_after_loss": "亏后 (笔数/胜率/均值)",
  "cooling_period.col_after_win": "盈后 (笔数/胜率/均值)",
  "cooling_period.col_gap": "间隔",
  "cooling_period.col_total": "总数",
  "cooling_period.col_winrate": "胜率",
  "cooling_period.edge_loss": "优势损失",
  "cooling_period.edge_loss_hint": "平静期胜率 − 报复性交易胜率",
  "cooling_period.gap_wait": "→ 等待 {{gap}} →",
  "cooling_period.prev_loss": "前一笔亏损 {{v}}",
  "cooling_period.samples_title": "报复性交易失败 (亏损最大的 10 笔)",
  "cooling_period.sub_hint": "{{n}} 笔, 均值 {{avg}}",
};

export default texts;

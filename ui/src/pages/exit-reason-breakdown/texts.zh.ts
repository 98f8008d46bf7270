// 平仓原因页的中文文本。
const texts: Record<string, string> = {
  "daily.exitReason.chart_title": "平仓方式占比 (按笔数)",
  "daily.exitReason.col_avg": "平均盈亏",
  "daily.exitReason.col_count": "笔数",
  "daily.exitReason.col_method": "平仓方式",
  "daily.exitReason.col_pct": "占比",
  "daily.exitReason.col_total": "总盈亏",
  "daily.exitReason.col_winrate": "胜率",
  "daily.exitReason.count_label": "{{n}} 笔",
  "daily.exitReason.note_body":
    " 优先使用平仓原因字段；否则按启发式比较平仓价与止损/止盈 (0.05% 容差)；都不匹配时归为手动平仓。",
  "daily.exitReason.note_label": "判定方法：",
};
export default texts;

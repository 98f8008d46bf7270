// 平仓原因页的中文文本。
const texts: Record<string, string> = {
  "exit_reason_breakdown.chart_title": "平仓方式占比 (按笔数)",
  "exit_reason_breakdown.col_avg": "平均盈亏",
  "exit_reason_breakdown.col_count": "笔数",
  "exit_reason_breakdown.col_method": "平仓方式",
  "exit_reason_breakdown.col_pct": "占比",
  "exit_reason_breakdown.col_total": "总盈亏",
  "exit_reason_breakdown.col_winrate": "胜率",
  "exit_reason_breakdown.count_label": "{{n}} 笔",
  "exit_reason_breakdown.note_body":
    " 优先使用平仓原因字段；否则按启发式比较平仓价与止损/止盈 (0.05% 容差)；都不匹配时归为手动平仓。",
  "exit_reason_breakdown.note_label": "判定方法：",
};
export default texts;

// 节假日页的中文文本。
const texts: Record<string, string> = {
  "holiday_performance.around": "节假日 ±1 天",
  "holiday_performance.avg_pnl": "平均盈亏",
  "holiday_performance.baseline": "普通交易日 (基准)",
  "holiday_performance.col_avg": "平均盈亏",
  "holiday_performance.col_count": "笔数",
  "holiday_performance.col_date": "日期",
  "holiday_performance.col_holiday": "节日",
  "holiday_performance.col_impact": "影响",
  "holiday_performance.col_total": "总盈亏",
  "holiday_performance.col_winrate": "胜率",
  "holiday_performance.count": "{{n}} 笔",
  "holiday_performance.detail_title": "节假日明细 ({{n}} 个有交易)",
  "holiday_performance.no_records": "没有节假日交易记录",
  "holiday_performance.no_sample": "无样本",
  "holiday_performance.note":
    "节假日列表来自「数据 → 节假日」配置。建议导入主流市场重要节日 (圣诞、感恩节、新年、独立日 等)。",
  "holiday_performance.on_day": "节假日当天",
  "holiday_performance.trades_per_day": "日均笔数",
  "holiday_performance.win_rate": "胜率",
};
export default texts;

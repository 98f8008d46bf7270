// 节假日页的中文文本。
const texts: Record<string, string> = {
  "daily.holiday.around": "节假日 ±1 天",
  "daily.holiday.avg_pnl": "平均盈亏",
  "daily.holiday.baseline": "普通交易日 (基准)",
  "daily.holiday.col_avg": "平均盈亏",
  "daily.holiday.col_count": "笔数",
  "daily.holiday.col_date": "日期",
  "daily.holiday.col_holiday": "节日",
  "daily.holiday.col_impact": "影响",
  "daily.holiday.col_total": "总盈亏",
  "daily.holiday.col_winrate": "胜率",
  "daily.holiday.count": "{{n}} 笔",
  "daily.holiday.detail_title": "节假日明细 ({{n}} 个有交易)",
  "daily.holiday.no_records": "没有节假日交易记录",
  "daily.holiday.no_sample": "无样本",
  "daily.holiday.note":
    "节假日列表来自「数据 → 节假日」配置。建议导入主流市场重要节日 (圣诞、感恩节、新年、独立日 等)。",
  "daily.holiday.on_day": "节假日当天",
  "daily.holiday.trades_per_day": "日均笔数",
  "daily.holiday.win_rate": "胜率",
};
export default texts;

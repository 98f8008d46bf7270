// Simplified Chinese texts shared by the daily pages.
const zhDailyShared: Record<string, string> = {
  "daily_kit.calc_failed": "计算失败",
  "daily_kit.calculating": "计算中…",
  "daily_kit.empty_default": "暂无可分析的数据",
  "daily_kit.insufficient_data": "数据不足",
  "daily_kit.no_scatter": "暂无可绘制的散点数据",
  "daily_kit.no_scope": "请在顶部选择账户或方案，或先导入 MT4/MT5 交易记录。",
  "daily_kit.quality_detail":
    "日报、交易日历与行为时间线使用当前分析范围{{filter}}。保证金与浮动持仓类指标可能由已平仓交易估算。",
  "daily_kit.quality_detail_filter": "及项目筛选",
  "daily_kit.quality_label": "日历分析",
  "daily_kit.unsupported": "当前数据不支持该分析",
};

export default zhDailyShared;

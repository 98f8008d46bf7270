// Simplified Chinese texts of the daily monthly target page.
const zhDailyMonthlyTarget: Record<string, string> = {
  "daily_monthly_target.achieved": "累计盈利",
  "daily_monthly_target.current_pace": "当前日均",
  "daily_monthly_target.days_passed": "已过 {{n}} 个交易日",
  "daily_monthly_target.days_remaining": "剩余 {{n}} 个交易日",
  "daily_monthly_target.eta_prefix": "按当前速度预计完成于：",
  "daily_monthly_target.no_trades_note":
    "本自然月尚无已平仓交易；本月出现交易后才开始计算目标进度。回测或历史账户通常不在当前月份内，显示 0 属正常。",
  "daily_monthly_target.progress": "完成度",
  "daily_monthly_target.reached": "目标已达成",
  "daily_monthly_target.remaining": "距目标差额",
  "daily_monthly_target.required_pace": "所需日均",
  "daily_monthly_target.target_prefix": "本月目标：",
};

export default zhDailyMonthlyTarget;

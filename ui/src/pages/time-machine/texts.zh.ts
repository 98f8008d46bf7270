// Simplified Chinese texts of the time machine.
const texts: Record<string, string> = {
  "time_machine.no_account_title": "先选择账户或分析项目",
  "time_machine.no_account_desc":
    "选择分析范围后，可以拖动时间轴回放资金、回撤、最近成交和胜率变化。",
  "time_machine.loading": "正在加载交易历史…",
  "time_machine.failed": "时间机器加载失败",
  "time_machine.empty_title": "当前账户没有已平仓交易",
  "time_machine.empty_desc": "时间机器需要按平仓时间排序的交易记录，导入 MT4/MT5 报告后即可回放。",
  "time_machine.q_label": "回放数据",
  "time_machine.q_detail":
    "当前按平仓时间回放 {{n}} 笔交易；样本较少时，阶段性胜率和回撤波动会更敏感。",
  "time_machine.title": "时间机器",
  "time_machine.hdr_snapshot": "当前快照 · {{time}} · 第 {{idx}} / {{total}} 笔",
  "time_machine.initial_balance": "初始资金",
  "time_machine.pause": "暂停",
  "time_machine.replay": "从头播放",
  "time_machine.play": "播放",
  "time_machine.to_start": "回到起点",
  "time_machine.to_end": "跳到终点",
  "time_machine.equity_overlay": "资金曲线 (多视图叠加)",
  "time_machine.future_track": "未来轨迹 (灰)",
  "time_machine.current_progress": "当前进度",
  "time_machine.future_track_legend": "未来轨迹",
  "time_machine.snapshot_title": "当前快照",
  "time_machine.kpi_equity": "账户净值",
  "time_machine.kpi_cum_pnl": "累计盈亏",
  "time_machine.traded_n": "已成交 {{n}} 笔",
  "time_machine.kpi_max_dd": "最大回撤",
  "time_machine.kpi_winrate": "累计胜率",
  "time_machine.kpi_peak": "峰值 {{symbol}}{{value}}",
  "time_machine.recent5": "最近 5 笔成交",
  "time_machine.no_trade": "暂无成交",
  "time_machine.speed": "回放速度",
  "time_machine.position": "回放位置",
  "time_machine.equity_basis_note":
    "账户净值按「初始资金 + 累计平仓盈亏」逐笔回放，期间的入金、出金不计入，因此可能与账户当时的实际余额不同；可在上方修改初始资金。",
};
export default texts;

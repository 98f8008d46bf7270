// Simplified Chinese texts of the time machine.
const texts: Record<string, string> = {
  "timemachine.no_account_title": "先选择账户或分析项目",
  "timemachine.no_account_desc":
    "选择分析范围后，可以拖动时间轴回放资金、回撤、最近成交和胜率变化。",
  "timemachine.loading": "正在加载交易历史…",
  "timemachine.failed": "时间机器加载失败",
  "timemachine.empty_title": "当前账户没有已平仓交易",
  "timemachine.empty_desc": "时间机器需要按平仓时间排序的交易记录，导入 MT4/MT5 报告后即可回放。",
  "timemachine.q_label": "回放数据",
  "timemachine.q_detail":
    "当前按平仓时间回放 {{n}} 笔交易；样本较少时，阶段性胜率和回撤波动会更敏感。",
  "timemachine.title": "时间机器",
  "timemachine.hdr_snapshot": "当前快照 · {{time}} · 第 {{idx}} / {{total}} 笔",
  "timemachine.initial_balance": "初始资金",
  "timemachine.pause": "暂停",
  "timemachine.replay": "从头播放",
  "timemachine.play": "播放",
  "timemachine.to_start": "回到起点",
  "timemachine.to_end": "跳到终点",
  "timemachine.equity_overlay": "资金曲线 (多视图叠加)",
  "timemachine.future_track": "未来轨迹 (灰)",
  "timemachine.current_progress": "当前进度",
  "timemachine.future_track_legend": "未来轨迹",
  "timemachine.snapshot_title": "当前快照",
  "timemachine.kpi_equity": "账户净值",
  "timemachine.kpi_cum_pnl": "累计盈亏",
  "timemachine.traded_n": "已成交 {{n}} 笔",
  "timemachine.kpi_max_dd": "最大回撤",
  "timemachine.kpi_winrate": "累计胜率",
  "timemachine.kpi_peak": "峰值 {{symbol}}{{value}}",
  "timemachine.recent5": "最近 5 笔成交",
  "timemachine.no_trade": "暂无成交",
  "timemachine.speed": "回放速度",
  "timemachine.position": "回放位置",
  "timemachine.equity_basis_note":
    "账户净值按「初始资金 + 累计平仓盈亏」逐笔回放，期间的入金、出金不计入，因此可能与账户当时的实际余额不同；可在上方修改初始资金。",
};
export default texts;

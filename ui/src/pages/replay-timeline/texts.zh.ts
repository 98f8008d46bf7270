// 历史回放页的简体中文文本。
const texts: Record<string, string> = {
  "replay_timeline.balance": "当前余额",
  "replay_timeline.close_price": "平仓价",
  "replay_timeline.close_time": "平仓时间",
  "replay_timeline.current_trade": "当前回放交易",
  "replay_timeline.equity_title": "回放资金曲线",
  "replay_timeline.hold": "持仓时长",
  "replay_timeline.lots": "手数",
  "replay_timeline.not_started": "回放尚未开始",
  "replay_timeline.of_total": "/ 共 {{n}} 笔",
  "replay_timeline.open_price": "开仓价",
  "replay_timeline.open_time": "开仓时间",
  "replay_timeline.pause": "暂停",
  "replay_timeline.play": "播放",
  "replay_timeline.progress": "进度 {{cur}} / {{total}} ({{pct}}%)",
  "replay_timeline.replayed": "已回放笔数",
  "replay_timeline.reset": "重置",
  "replay_timeline.side": "方向",
  "replay_timeline.speed": "倍速",
  "replay_timeline.speed_note": "{{speed}}× 速度 (逐笔)",
  "replay_timeline.symbol": "品种",
  "replay_timeline.this_pnl": "本笔盈亏",
  "replay_timeline.win_loss": "累计胜/负",
  "replay_timeline.win_loss_hint": "胜 / 负",
};

export default texts;

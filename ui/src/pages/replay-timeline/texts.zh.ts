// 历史回放页的简体中文文本。
const texts: Record<string, string> = {
  "daily.replay.balance": "当前余额",
  "daily.replay.close_price": "平仓价",
  "daily.replay.close_time": "平仓时间",
  "daily.replay.current_trade": "当前回放交易",
  "daily.replay.equity_title": "回放资金曲线",
  "daily.replay.hold": "持仓时长",
  "daily.replay.lots": "手数",
  "daily.replay.not_started": "回放尚未开始",
  "daily.replay.of_total": "/ 共 {{n}} 笔",
  "daily.replay.open_price": "开仓价",
  "daily.replay.open_time": "开仓时间",
  "daily.replay.pause": "暂停",
  "daily.replay.play": "播放",
  "daily.replay.progress": "进度 {{cur}} / {{total}} ({{pct}}%)",
  "daily.replay.replayed": "已回放笔数",
  "daily.replay.reset": "重置",
  "daily.replay.side": "方向",
  "daily.replay.speed": "倍速",
  "daily.replay.speed_note": "{{speed}}× 速度 (逐笔)",
  "daily.replay.symbol": "品种",
  "daily.replay.this_pnl": "本笔盈亏",
  "daily.replay.win_loss": "累计胜/负",
  "daily.replay.win_loss_hint": "胜 / 负",
};

export default texts;

// English texts of the history replay page.
const texts: Record<string, string> = {
  "replay_timeline.balance": "Current balance",
  "replay_timeline.close_price": "Close price",
  "replay_timeline.close_time": "Close time",
  "replay_timeline.current_trade": "Current replayed trade",
  "replay_timeline.equity_title": "Replay equity curve",
  "replay_timeline.hold": "Holding",
  "replay_timeline.lots": "Lots",
  "replay_timeline.not_started": "Replay not started yet",
  "replay_timeline.of_total": "/ {{n}} total",
  "replay_timeline.open_price": "Open price",
  "replay_timeline.open_time": "Open time",
  "replay_timeline.pause": "Pause",
  "replay_timeline.play": "Play",
  "replay_timeline.progress": "Progress {{cur}} / {{total}} ({{pct}}%)",
  "replay_timeline.replayed": "Trades replayed",
  "replay_timeline.reset": "Reset",
  "replay_timeline.side": "Side",
  "replay_timeline.speed": "Speed",
  "replay_timeline.speed_note": "{{speed}}× speed (per trade)",
  "replay_timeline.symbol": "Symbol",
  "replay_timeline.this_pnl": "This trade P&L",
  "replay_timeline.win_loss": "Cumulative W/L",
  "replay_timeline.win_loss_hint": "Win / Loss",
};

export default texts;

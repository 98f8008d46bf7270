// English texts of the history replay page.
const texts: Record<string, string> = {
  "daily.replay.balance": "Current balance",
  "daily.replay.close_price": "Close price",
  "daily.replay.close_time": "Close time",
  "daily.replay.current_trade": "Current replayed trade",
  "daily.replay.equity_title": "Replay equity curve",
  "daily.replay.hold": "Holding",
  "daily.replay.lots": "Lots",
  "daily.replay.not_started": "Replay not started yet",
  "daily.replay.of_total": "/ {{n}} total",
  "daily.replay.open_price": "Open price",
  "daily.replay.open_time": "Open time",
  "daily.replay.pause": "Pause",
  "daily.replay.play": "Play",
  "daily.replay.progress": "Progress {{cur}} / {{total}} ({{pct}}%)",
  "daily.replay.replayed": "Trades replayed",
  "daily.replay.reset": "Reset",
  "daily.replay.side": "Side",
  "daily.replay.speed": "Speed",
  "daily.replay.speed_note": "{{speed}}× speed (per trade)",
  "daily.replay.symbol": "Symbol",
  "daily.replay.this_pnl": "This trade P&L",
  "daily.replay.win_loss": "Cumulative W/L",
  "daily.replay.win_loss_hint": "Win / Loss",
};

export default texts;

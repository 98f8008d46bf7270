// English texts of the time machine.
const texts: Record<string, string> = {
  "timemachine.no_account_title": "Select an account or analysis project first",
  "timemachine.no_account_desc":
    "Once a scope is selected, drag the time line to replay equity, drawdown, recent trades and win rate.",
  "timemachine.loading": "Loading trade history…",
  "timemachine.failed": "Time machine failed to load",
  "timemachine.empty_title": "This account has no closed trades",
  "timemachine.empty_desc":
    "The time machine replays trades in closing order; import an MT4/MT5 report to replay it.",
  "timemachine.q_label": "Replay data",
  "timemachine.q_detail":
    "Replaying {{n}} trades in closing order; with few trades the running win rate and drawdown swing more.",
  "timemachine.title": "Time Machine",
  "timemachine.hdr_snapshot": "Snapshot · {{time}} · trade {{idx}} / {{total}}",
  "timemachine.initial_balance": "Initial balance",
  "timemachine.pause": "Pause",
  "timemachine.replay": "Replay from start",
  "timemachine.play": "Play",
  "timemachine.to_start": "Back to start",
  "timemachine.to_end": "Jump to end",
  "timemachine.equity_overlay": "Equity curve (overlay)",
  "timemachine.future_track": "Future track (grey)",
  "timemachine.current_progress": "Progress so far",
  "timemachine.future_track_legend": "Future track",
  "timemachine.snapshot_title": "Current snapshot",
  "timemachine.kpi_equity": "Equity",
  "timemachine.kpi_cum_pnl": "Cumulative P/L",
  "timemachine.traded_n": "{{n}} trades closed",
  "timemachine.kpi_max_dd": "Max drawdown",
  "timemachine.kpi_winrate": "Win rate so far",
  "timemachine.kpi_peak": "Peak {{symbol}}{{value}}",
  "timemachine.recent5": "Latest 5 trades",
  "timemachine.no_trade": "No trades yet",
  "timemachine.speed": "Replay speed",
  "timemachine.position": "Replay position",
  "timemachine.equity_basis_note":
    "Equity is replayed as initial balance + cumulative closed profit; deposits and withdrawals during the period are not included, so it can differ from the account's actual balance at that time. The initial balance can be changed above.",
};
export default texts;

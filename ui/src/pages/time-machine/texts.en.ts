// English texts of the time machine.
const texts: Record<string, string> = {
  "time_machine.no_account_title": "Select an account or analysis project first",
  "time_machine.no_account_desc":
    "Once a scope is selected, drag the time line to replay equity, drawdown, recent trades and win rate.",
  "time_machine.loading": "Loading trade history…",
  "time_machine.failed": "Time machine failed to load",
  "time_machine.empty_title": "This account has no closed trades",
  "time_machine.empty_desc":
    "The time machine replays trades in closing order; import an MT4/MT5 report to replay it.",
  "time_machine.q_label": "Replay data",
  "time_machine.q_detail":
    "Replaying {{n}} trades in closing order; with few trades the running win rate and drawdown swing more.",
  "time_machine.title": "Time Machine",
  "time_machine.hdr_snapshot": "Snapshot · {{time}} · trade {{idx}} / {{total}}",
  "time_machine.initial_balance": "Initial balance",
  "time_machine.pause": "Pause",
  "time_machine.replay": "Replay from start",
  "time_machine.play": "Play",
  "time_machine.to_start": "Back to start",
  "time_machine.to_end": "Jump to end",
  "time_machine.equity_overlay": "Equity curve (overlay)",
  "time_machine.future_track": "Future track (grey)",
  "time_machine.current_progress": "Progress so far",
  "time_machine.future_track_legend": "Future track",
  "time_machine.snapshot_title": "Current snapshot",
  "time_machine.kpi_equity": "Equity",
  "time_machine.kpi_cum_pnl": "Cumulative P/L",
  "time_machine.traded_n": "{{n}} trades closed",
  "time_machine.kpi_max_dd": "Max drawdown",
  "time_machine.kpi_winrate": "Win rate so far",
  "time_machine.kpi_peak": "Peak {{symbol}}{{value}}",
  "time_machine.recent5": "Latest 5 trades",
  "time_machine.no_trade": "No trades yet",
  "time_machine.speed": "Replay speed",
  "time_machine.position": "Replay position",
  "time_machine.equity_basis_note":
    "Equity is replayed as initial balance + cumulative closed profit; deposits and withdrawals during the period are not included, so it can differ from the account's actual balance at that time. The initial balance can be changed above.",
};
export default texts;

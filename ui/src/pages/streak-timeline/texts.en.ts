// English texts of the win/loss streak page.
const texts: Record<string, string> = {
  "streak_timeline.bar_note":
    "Bar height = the trade's position in the current streak (e.g. the 5th bar of a 5-win streak is tallest), reflecting accumulated psychological pressure.",
  "streak_timeline.bar_flat": "flat",
  "streak_timeline.bar_loss": "loss",
  "streak_timeline.bar_title": "{{time}} | {{kind}} | streak {{n}} | {{pnl}}",
  "streak_timeline.bar_win": "win",
  "streak_timeline.current": "Current: {{n}} {{kind}} in a row",
  "streak_timeline.current_detail": "Started {{date}}, total {{pnl}}",
  "streak_timeline.loss_streak": "{{n}} losses",
  "streak_timeline.loss_word": "losses",
  "streak_timeline.max_loss": "Longest loss streak (all time)",
  "streak_timeline.max_win": "Longest win streak (all time)",
  "streak_timeline.month_loss": "Longest loss streak (this month)",
  "streak_timeline.month_win": "Longest win streak (this month)",
  "streak_timeline.no_timeline": "No timeline data",
  "streak_timeline.none": "None",
  "streak_timeline.streak_label": "{{n}} {{kind}} in a row",
  "streak_timeline.timeline_title": "Last 200 trades timeline (green = win · red = loss)",
  "streak_timeline.top_loss": "Top 5 loss streaks",
  "streak_timeline.top_win": "Top 5 win streaks",
  "streak_timeline.total_history": "{{n}} trades in history",
  "streak_timeline.win_streak": "{{n}} wins",
  "streak_timeline.win_word": "wins",
};

export default texts;

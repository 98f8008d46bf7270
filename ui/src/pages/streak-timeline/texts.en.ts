// English texts of the win/loss streak page.
const texts: Record<string, string> = {
  "daily.streak.bar_note":
    "Bar height = the trade's position in the current streak (e.g. the 5th bar of a 5-win streak is tallest), reflecting accumulated psychological pressure.",
  "daily.streak.bar_flat": "flat",
  "daily.streak.bar_loss": "loss",
  "daily.streak.bar_title": "{{time}} | {{kind}} | streak {{n}} | {{pnl}}",
  "daily.streak.bar_win": "win",
  "daily.streak.current": "Current: {{n}} {{kind}} in a row",
  "daily.streak.current_detail": "Started {{date}}, total {{pnl}}",
  "daily.streak.loss_streak": "{{n}} losses",
  "daily.streak.loss_word": "losses",
  "daily.streak.max_loss": "Longest loss streak (all time)",
  "daily.streak.max_win": "Longest win streak (all time)",
  "daily.streak.month_loss": "Longest loss streak (this month)",
  "daily.streak.month_win": "Longest win streak (this month)",
  "daily.streak.no_timeline": "No timeline data",
  "daily.streak.none": "None",
  "daily.streak.streak_label": "{{n}} {{kind}} in a row",
  "daily.streak.timeline_title": "Last 200 trades timeline (green = win · red = loss)",
  "daily.streak.top_loss": "Top 5 loss streaks",
  "daily.streak.top_win": "Top 5 win streaks",
  "daily.streak.total_history": "{{n}} trades in history",
  "daily.streak.win_streak": "{{n}} wins",
  "daily.streak.win_word": "wins",
};

export default texts;

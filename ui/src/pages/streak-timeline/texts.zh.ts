// 连胜连败页的简体中文文本。
const texts: Record<string, string> = {
  "daily.streak.bar_note":
    "柱高 = 该笔交易在当前连续中的位置 (如 5 连胜的第 5 根最高), 反映累积的心理压力。",
  "daily.streak.bar_flat": "持平",
  "daily.streak.bar_loss": "亏损",
  "daily.streak.bar_title": "{{time}} | {{kind}} | 连续第 {{n}} 笔 | {{pnl}}",
  "daily.streak.bar_win": "盈利",
  "daily.streak.current": "当前: 连续 {{n}} 笔{{kind}}",
  "daily.streak.current_detail": "始于 {{date}}, 合计 {{pnl}}",
  "daily.streak.loss_streak": "{{n}} 连败",
  "daily.streak.loss_word": "亏损",
  "daily.streak.max_loss": "最长连败 (全部)",
  "daily.streak.max_win": "最长连胜 (全部)",
  "daily.streak.month_loss": "最长连败 (本月)",
  "daily.streak.month_win": "最长连胜 (本月)",
  "daily.streak.no_timeline": "暂无时序数据",
  "daily.streak.none": "无",
  "daily.streak.streak_label": "连续 {{n}} 笔{{kind}}",
  "daily.streak.timeline_title": "最近 200 笔时序 (绿 = 盈利 · 红 = 亏损)",
  "daily.streak.top_loss": "最长的 5 次连败",
  "daily.streak.top_win": "最长的 5 次连胜",
  "daily.streak.total_history": "历史共 {{n}} 笔",
  "daily.streak.win_streak": "{{n}} 连胜",
  "daily.streak.win_word": "盈利",
};

export default texts;

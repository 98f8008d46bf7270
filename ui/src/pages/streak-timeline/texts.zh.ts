// 连胜连败页的简体中文文本。
const texts: Record<string, string> = {
  "streak_timeline.bar_note":
    "柱高 = 该笔交易在当前连续中的位置 (如 5 连胜的第 5 根最高), 反映累积的心理压力。",
  "streak_timeline.bar_flat": "持平",
  "streak_timeline.bar_loss": "亏损",
  "streak_timeline.bar_title": "{{time}} | {{kind}} | 连续第 {{n}} 笔 | {{pnl}}",
  "streak_timeline.bar_win": "盈利",
  "streak_timeline.current": "当前: 连续 {{n}} 笔{{kind}}",
  "streak_timeline.current_detail": "始于 {{date}}, 合计 {{pnl}}",
  "streak_timeline.loss_streak": "{{n}} 连败",
  "streak_timeline.loss_word": "亏损",
  "streak_timeline.max_loss": "最长连败 (全部)",
  "streak_timeline.max_win": "最长连胜 (全部)",
  "streak_timeline.month_loss": "最长连败 (本月)",
  "streak_timeline.month_win": "最长连胜 (本月)",
  "streak_timeline.no_timeline": "暂无时序数据",
  "streak_timeline.none": "无",
  "streak_timeline.streak_label": "连续 {{n}} 笔{{kind}}",
  "streak_timeline.timeline_title": "最近 200 笔时序 (绿 = 盈利 · 红 = 亏损)",
  "streak_timeline.top_loss": "最长的 5 次连败",
  "streak_timeline.top_win": "最长的 5 次连胜",
  "streak_timeline.total_history": "历史共 {{n}} 笔",
  "streak_timeline.win_streak": "{{n}} 连胜",
  "streak_timeline.win_word": "盈利",
};

export default texts;

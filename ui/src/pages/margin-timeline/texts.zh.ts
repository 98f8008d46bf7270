// 保证金时序页的中文文本。
const texts: Record<string, string> = {
  "margin_timeline.avg_pct": "平均保证金占用",
  "margin_timeline.config": "杠杆 1:{{lev}} · 合约规模 {{size}}",
  "margin_timeline.high_risk": "高风险次数 (>50%)",
  "margin_timeline.insufficient": "数据不足",
  "margin_timeline.leverage_prefix": "假设杠杆：",
  "margin_timeline.line_orange": "橙线 = 80% (接近爆仓线)",
  "margin_timeline.line_red": "红线 = 50% (高风险阈值)",
  "margin_timeline.note_body":
    " 保证金 ≈ Σ(手数 × 合约规模 × 开仓价) / 杠杆 (外汇)。实际占用因品种与强平规则而异。",
  "margin_timeline.note_label": "估算方式：",
  "margin_timeline.p90_pct": "P90 占用",
  "margin_timeline.peak_pct": "峰值占用",
  "margin_timeline.timeline_title": "保证金占用时序",
};
export default texts;

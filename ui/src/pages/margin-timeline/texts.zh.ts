// 保证金时序页的中文文本。
const texts: Record<string, string> = {
  "daily.margin.avg_pct": "平均保证金占用",
  "daily.margin.config": "杠杆 1:{{lev}} · 合约规模 {{size}}",
  "daily.margin.high_risk": "高风险次数 (>50%)",
  "daily.margin.insufficient": "数据不足",
  "daily.margin.leverage_prefix": "假设杠杆：",
  "daily.margin.line_orange": "橙线 = 80% (接近爆仓线)",
  "daily.margin.line_red": "红线 = 50% (高风险阈值)",
  "daily.margin.note_body":
    " 保证金 ≈ Σ(手数 × 合约规模 × 开仓价) / 杠杆 (外汇)。实际占用因品种与强平规则而异。",
  "daily.margin.note_label": "估算方式：",
  "daily.margin.p90_pct": "P90 占用",
  "daily.margin.peak_pct": "峰值占用",
  "daily.margin.timeline_title": "保证金占用时序",
};
export default texts;

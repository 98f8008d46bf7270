// 开仓价位页的中文文本。
const texts: Record<string, string> = {
  "entry_price_percentile.avg": "均 {{v}}",
  "entry_price_percentile.long_chase": "多单追高比例",
  "entry_price_percentile.long_chase_hint": "多单开在当日价格区间前 80% 以上的占比",
  "entry_price_percentile.no_sample": "无样本",
  "entry_price_percentile.note":
    "以同品种、同一天所有交易的开仓/平仓价区间为参照，把每笔开仓价归入 5 档之一。底部 = 当日最低区间，顶部 = 当日最高区间。",
  "entry_price_percentile.short_chase": "空单追低比例",
  "entry_price_percentile.short_chase_hint": "空单开在当日价格区间底部 20% 以内的占比",
  "entry_price_percentile.title": "开仓价分位 × 表现",
  "entry_price_percentile.winrate": "胜率 {{v}}",
};
export default texts;

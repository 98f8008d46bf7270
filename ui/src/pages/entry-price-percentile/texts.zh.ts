// 开仓价位页的中文文本。
const texts: Record<string, string> = {
  "daily.entryPercentile.avg": "均 {{v}}",
  "daily.entryPercentile.long_chase": "多单追高比例",
  "daily.entryPercentile.long_chase_hint": "多单开在当日价格区间前 80% 以上的占比",
  "daily.entryPercentile.no_sample": "无样本",
  "daily.entryPercentile.note":
    "以同品种、同一天所有交易的开仓/平仓价区间为参照，把每笔开仓价归入 5 档之一。底部 = 当日最低区间，顶部 = 当日最高区间。",
  "daily.entryPercentile.short_chase": "空单追低比例",
  "daily.entryPercentile.short_chase_hint": "空单开在当日价格区间底部 20% 以内的占比",
  "daily.entryPercentile.title": "开仓价分位 × 表现",
  "daily.entryPercentile.winrate": "胜率 {{v}}",
};
export default texts;

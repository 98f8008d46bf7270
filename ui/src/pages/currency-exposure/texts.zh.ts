// Texts of the currency exposure page.
const texts: Record<string, string> = {
  "insights_plus.currency.cluster_badge": "簇 {{n}} · {{size}}",
  "insights_plus.currency.cluster_empty": "数据不足",
  "insights_plus.currency.cluster_hint": "|r| > 0.6 自动合并，揭示隐藏的同向风险",
  "insights_plus.currency.cluster_title": "相关性聚类",
  "insights_plus.currency.col_currency": "货币",
  "insights_plus.currency.col_direction": "方向",
  "insights_plus.currency.col_long": "多头名义（{{currency}}）",
  "insights_plus.currency.col_net": "净敞口（{{currency}}）",
  "insights_plus.currency.col_short": "空头名义（{{currency}}）",
  "insights_plus.currency.empty_insufficient": "样本不足或无数据",
  "insights_plus.currency.empty_no_scope": "请选择账户或分析项目",
  "insights_plus.currency.highly_correlated": "⚠ 高度相关",
  "insights_plus.currency.kpi_clusters": "聚类数",
  "insights_plus.currency.kpi_clusters_hint": "高度相关的品种已合并",
  "insights_plus.currency.kpi_currencies": "涉及货币",
  "insights_plus.currency.kpi_dominant": "主导货币",
  "insights_plus.currency.kpi_redundant": "冗余聚类",
  "insights_plus.currency.kpi_redundant_hint": "簇大小 ≥ 2",
  "insights_plus.currency.ls_title": "多空拆分",
  "insights_plus.currency.net_hint": "按 |名义|（{{currency}}）排序，绿色 = 净多 / 红色 = 净空",
  "insights_plus.currency.net_long": "净多",
  "insights_plus.currency.net_short": "净空",
  "insights_plus.currency.net_title": "货币净敞口",
  "insights_plus.currency.quality_detail":
    "按每笔交易的开仓价折算为账户币种的各货币成交名义金额；它累计的是成交量，而非同一时刻的持仓。",
  "insights_plus.currency.quality_label": "名义敞口",
};

export default texts;

// Texts of the currency exposure page.
const texts: Record<string, string> = {
  "currency_exposure.cluster_badge": "簇 {{n}} · {{size}}",
  "currency_exposure.cluster_empty": "数据不足",
  "currency_exposure.cluster_hint": "|r| > 0.6 自动合并，揭示隐藏的同向风险",
  "currency_exposure.cluster_title": "相关性聚类",
  "currency_exposure.col_currency": "货币",
  "currency_exposure.col_direction": "方向",
  "currency_exposure.col_long": "多头名义（{{currency}}）",
  "currency_exposure.col_net": "净敞口（{{currency}}）",
  "currency_exposure.col_short": "空头名义（{{currency}}）",
  "currency_exposure.empty_insufficient": "样本不足或无数据",
  "currency_exposure.empty_no_scope": "请选择账户或分析项目",
  "currency_exposure.highly_correlated": "⚠ 高度相关",
  "currency_exposure.kpi_clusters": "聚类数",
  "currency_exposure.kpi_clusters_hint": "高度相关的品种已合并",
  "currency_exposure.kpi_currencies": "涉及货币",
  "currency_exposure.kpi_dominant": "主导货币",
  "currency_exposure.kpi_redundant": "冗余聚类",
  "currency_exposure.kpi_redundant_hint": "簇大小 ≥ 2",
  "currency_exposure.ls_title": "多空拆分",
  "currency_exposure.net_hint": "按 |名义|（{{currency}}）排序，绿色 = 净多 / 红色 = 净空",
  "currency_exposure.net_long": "净多",
  "currency_exposure.net_short": "净空",
  "currency_exposure.net_title": "货币净敞口",
  "currency_exposure.quality_detail":
    "按每笔交易的开仓价折算为账户币种的各货币成交名义金额；它累计的是成交量，而非同一时刻的持仓。",
  "currency_exposure.quality_label": "名义敞口",
};

export default texts;

// Simplified Chinese texts of the glossary.
const zhGlossary: Record<string, string> = {
  "insights_plus.glossary.all": "全部 {{n}}",
  "insights_plus.glossary.count_summary": "{{terms}} 个术语 / {{cats}} 个分类",
  "insights_plus.glossary.empty_lib": "术语库为空",
  "insights_plus.glossary.empty_select": "在左侧选择一个术语查看详情",
  "insights_plus.glossary.index_title": "术语索引",
  "insights_plus.glossary.nav_hint": "按当前列表顺序浏览术语",
  "insights_plus.glossary.next": "下一个",
  "insights_plus.glossary.no_match": "没有匹配的结果",
  "insights_plus.glossary.prev": "上一个",
  "insights_plus.glossary.search_ph": "搜索（术语 / 缩写 / 定义）…",
  "insights_plus.glossary.section_benchmark": "参考区间",
  "insights_plus.glossary.section_explanation": "解释",
  "insights_plus.glossary.section_formula": "公式",
  "insights_plus.glossary.section_see_also": "相关术语",
};

export default zhGlossary;
